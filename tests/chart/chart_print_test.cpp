// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through a real CUPS scheduler of the test's own, read back from the PDF it stored.
#include "chart/chart_page.h"
#include "chart/chart_print.h"
#include "chart/chart_renderer.h"
#include "chart/chart_text.h"
#include "private_cups.h"
#include "support/chart_fixture.h"
#include "support/temp_folder.h"

#include <QImage>
#include <QPrinterInfo>

#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace velquist::chart {
namespace {

namespace fs = std::filesystem;
using testing::PrivateCups;

// Runs the command in a shell and joins what it writes to standard output. The exit status is
// dropped and a pipe that can't be opened gives an empty string, so a tool that fails shows up
// later as a missing number or an empty word list.
std::string output_of(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> chunk{};
    // fgets stops at a newline or a full chunk, so a line longer than 4095 characters arrives in
    // pieces and is joined again by the append.
    while (pipe != nullptr && std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
        output += chunk.data();
    }
    if (pipe != nullptr) {
        ::pclose(pipe);
    }
    return output;
}

// The pattern must hold one capture group, whose text becomes the number: with "Pages:\s+(\d+)",
// "Pages: 1" gives 1. No match gives -1, a value that no real page count or paper size takes.
double number_after(const std::string& text, const std::string& pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? std::stod(match[1]) : -1;
}

// Words are compared with single spaces: PDF text extraction does not keep runs of spaces.
std::string single_spaced(const std::string& line) {
    return std::regex_replace(line, std::regex(" +"), " ");
}

struct PdfWord {
    double x = 0;
    double y = 0;
    std::string text;
};

// Positions in points from the paper's top-left corner, as pdftotext measures them.
std::vector<PdfWord> words_of(const fs::path& pdf) {
    const std::string xml = output_of("pdftotext -bbox '" + pdf.string() + "' -");
    // Group 1 is the left edge, group 2 the top edge and group 3 the text; the part between skips
    // the remaining attributes. The iterator below keeps references to both this regex and `xml`,
    // so both need to be named variables that outlive the loop.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
         ++it) {
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    }
    return words;
}

// The lines of the words inside `area` (points), top to bottom.
std::vector<std::string> lines_within(const std::vector<PdfWord>& words, const QRectF& area) {
    std::map<long, std::string> lines;
    for (const PdfWord& w : words) {
        // A word counts by its top-left corner alone, so one that starts inside the area and runs
        // out of it is still taken whole.
        if (area.contains(w.x, w.y)) {
            std::string& line = lines[std::lround(w.y)];
            line += (line.empty() ? "" : " ") + w.text;
        }
    }
    std::vector<std::string> ordered;
    for (const auto& [y, line] : lines) {
        ordered.push_back(line);
    }
    return ordered;
}

// The part of the page in `area` (printer pixels from the paper's corner), rendered at the
// printer's own resolution without smoothing, so a printer pixel is an image pixel.
QImage render_area(const fs::path& pdf, int dots_per_inch, const QRect& area,
                   const fs::path& scratch) {
    // The same file name serves each call with the same scratch folder. That works because QImage
    // has read the picture into memory before a later call overwrites it.
    const fs::path root = scratch / "area";
    std::ostringstream command;
    command << "pdftoppm -singlefile -png -aa no -aaVector no -r " << dots_per_inch << " -x "
            << area.x() << " -y " << area.y() << " -W " << area.width() << " -H " << area.height()
            << " '" << pdf.string() << "' '" << root.string() << "'";
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_EQ(std::system(command.str().c_str()), 0) << command.str();
    return QImage(QString::fromStdString(root.string() + ".png"));
}

// Looks at a square of 2 * radius + 1 pixels a side, 25 pixels for radius 2, and wants an exact
// colour match, which works because the page is rendered without smoothing. The caller must keep
// the whole square inside the image.
bool has_colour_near(const QImage& image, QPoint centre, int radius, const QColor& colour) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (image.pixelColor(centre + QPoint(dx, dy)) == colour) {
                return true;
            }
        }
    }
    return false;
}

// One scheduler serves the whole suite, so queues and the default printer outlast a single test.
// The tests therefore use different queue names and choose their own default. The view, airport,
// options and grid are fresh for each test, because gtest builds a new fixture object every time.
class ChartPrintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (PrivateCups::installed()) {
            cups = std::make_unique<PrivateCups>(fs::current_path());
        }
    }
    static void TearDownTestSuite() { cups.reset(); }

    void SetUp() override {
        // This check has to come first: without cupsd the suite setup leaves `cups` null, and the
        // line after it would dereference that.
        if (!PrivateCups::installed()) {
            GTEST_SKIP() << "cupsd is not installed";
        }
        ASSERT_EQ(cups->start_error(), "") << "the private CUPS scheduler cannot run here";
    }

    // Printing also stores the page size in `view`, so To_Page_Point gives positions on the
    // printed page only after this call.
    PrintOutcome print() {
        return print_chart(view, airport, options, settings::ChartStyle::Classic, grid).outcome;
    }

    static std::unique_ptr<PrivateCups> cups;
    ChartView view = testing::square_view(40);
    airportdb::AirportRecord airport = [] {
        airportdb::AirportRecord a =
            testing::AirportBuilder()
                .runway(testing::runway("09", "27", 47.002, 7.992, 47.002, 8.008, 92, 272))
                // Far beyond the box's bottom edge, where the printed chart must stop.
                .runway(testing::runway("18", "36", 47.0, 8.004, 46.95, 8.004, 180, 360))
                .build();
        a.freq_clearance = "121.9";
        a.freq_ground = "121.7";
        a.freq_atis = "118.0";
        return a;
    }();
    settings::DisplayOptions options = testing::all_options();
    geo::MagVarGrid grid;
};

std::unique_ptr<PrivateCups> ChartPrintTest::cups;

// The green rows of one column of `image`, counted around `centre`: a line's printed width.
int green_run(const QImage& image, QPoint centre, const QColor& green) {
    // Counts matching rows over the full column, whether or not they touch, so the image must hold
    // no other green in that column. Only the x of `centre` is used.
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
        run += image.pixelColor(centre.x(), y) == green ? 1 : 0;
    }
    return run;
}

TEST_F(ChartPrintTest, TheDefaultPrinterGetsOnePageWithBorderChartAndTextBlock) {
    cups->add_printer("velquist-pdf");
    cups->make_default("velquist-pdf");
    ASSERT_EQ(print(), PrintOutcome::Printed);
    // The scheduler stores the document on its own time, so the test waits for it instead of
    // looking in the folder straight after printing.
    const std::vector<fs::path> documents = cups->wait_for_documents("velquist-pdf");
    ASSERT_EQ(documents.size(), 1u);
    const fs::path& pdf = documents.front();

    const std::string info = output_of("pdfinfo '" + pdf.string() + "'");
    EXPECT_EQ(number_after(info, R"(Pages:\s+(\d+))"), 1) << info;
    const double paper_width_pt = number_after(info, R"(Page size:\s+([0-9.]+) x)");
    const double paper_height_pt = number_after(info, R"(Page size:\s+[0-9.]+ x ([0-9.]+))");
    EXPECT_LT(paper_width_pt, paper_height_pt) << "a square window prints upright";

    // The printer's own description of its page, which the printed page must follow.
    QPrinter printer(QPrinterInfo::printerInfo("velquist-pdf"), QPrinter::HighResolution);
    // The pixel positions below are computed in this resolution and then rendered at it, so they
    // can be compared with the page pixel by pixel.
    const int dpi = printer.resolution();
    // In pixels from the paper's corner. The chart's size is one less than this width, because W
    // pixels run from 0 to W - 1: a printable width of 4761 would give a chart of 4760.
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    // The square window's chart is the printable area's width on each side, not stretched.
    EXPECT_EQ(view.page_width_px, printable.width() - 1);
    EXPECT_EQ(view.page_height_px, view.page_width_px);

    testing::TempFolder scratch;
    const QPoint origin = printable.topLeft();
    const QColor black(Qt::black);
    for (const QPoint corner : {origin, printable.bottomRight()}) {
        SCOPED_TRACE("border corner " + std::to_string(corner.x()) + "," +
                     std::to_string(corner.y()));
        // The area puts the border's corner at its pixel 40, 40, with 40 pixels to spare on every
        // side.
        const QImage area =
            render_area(pdf, dpi, QRect(corner - QPoint(40, 40), QSize(81, 81)), scratch.path());
        // The border leaves the top-left corner to the right and down, and the bottom-right corner
        // to the left and up. The sign lets one loop follow both arms, at 4, 12, 20, 28 and 36
        // pixels from the corner.
        const int inward = corner == origin ? 1 : -1;
        for (int along = 4; along <= 36; along += 8) {
            EXPECT_TRUE(has_colour_near(area, QPoint(40 + inward * along, 40), 1, black));
            EXPECT_TRUE(has_colour_near(area, QPoint(40, 40 + inward * along), 1, black));
        }
        // A point diagonally inside the corner must be paper, which tells a thin border from a
        // filled area: 70, 70 at the top left, 10, 10 at the bottom right.
        EXPECT_EQ(area.pixelColor(40 + inward * 30, 40 + inward * 30), QColor(Qt::white));
    }

    // Asked for in colour, and as wide as on screen: 2 screen pixels are 2/96 inch.
    const QColor green(runway_green.red, runway_green.green, runway_green.blue);
    const int runway_width = page_line_width(2, dpi);
    // 2/96 inch is dpi / 48, so dpi / 50 sits just below it: at 600 dpi the width is about 12.5
    // pixels and the limit is 12.
    ASSERT_GE(runway_width, dpi / 50);
    // A quarter of the way along the runway rather than its true middle: clear of both ends, of
    // the airport's own position and of the second runway at 8.004.
    const PixelPoint middle = To_Page_Point(view, 47.002, 7.996);
    const PixelPoint west_end = To_Page_Point(view, 47.002, 7.992);
    for (const PixelPoint on_runway : {middle, west_end}) {
        // Page points count from the chart's corner, which is the printable area's corner, while
        // the renderer counts from the paper's. Adding `origin` turns one into the other.
        const QPoint at = origin + QPoint(on_runway.x, on_runway.y);
        SCOPED_TRACE("runway at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        // Twice the line's width leaves room for samples one width from the centre plus their
        // search radius. With a width of 12 the image is 49 pixels a side, the line covers about 6
        // pixels either side of the centre, and the sample above starts 10 pixels away.
        const int reach = runway_width * 2;
        const QImage area = render_area(
            pdf, dpi, QRect(at - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)),
            scratch.path());
        const QPoint centre(reach, reach);
        EXPECT_TRUE(has_colour_near(area, centre, 2, green));
        EXPECT_FALSE(has_colour_near(area, centre - QPoint(0, runway_width), 2, green))
            << "above the runway";
        if (on_runway == middle) {
            EXPECT_NEAR(green_run(area, centre, green), runway_width, 2);
        } else {
            // The sample begins one width less 2 pixels past the end, so a line cap reaching out
            // by half the width would still pass, but a runway drawn noticeably too long would
            // not.
            EXPECT_FALSE(has_colour_near(area, centre - QPoint(runway_width, 0), 2, green))
                << "beyond its end";
        }
    }

    // The long runway runs on to the chart's bottom edge and no further.
    const QPoint chart_bottom =
        origin + QPoint(To_Page_Point(view, 47.0, 8.004).x, view.page_height_px - 1);
    // Centred on the chart's last row, so image row 30 lies 10 pixels inside the chart and row 50
    // lies 10 pixels below it.
    const QImage edge =
        render_area(pdf, dpi, QRect(chart_bottom - QPoint(40, 40), QSize(81, 81)), scratch.path());
    EXPECT_TRUE(has_colour_near(edge, QPoint(40, 30), 2, green)) << "inside the chart";
    EXPECT_FALSE(has_colour_near(edge, QPoint(40, 50), 2, green)) << "past the chart's edge";

    const double points_per_pixel = 72.0 / dpi;
    const QPointF text_origin = QPointF(origin) * points_per_pixel;
    // The 2 points of slack let a word box start slightly outside the printable corner. The full
    // list of lines is compared, so a chart label that strays into this corner fails the test as
    // surely as a missing line.
    const QRectF text_corner(text_origin - QPointF(2, 2), QSizeF(250, 150));
    std::vector<std::string> expected{"Velquist v3.0", single_spaced(airport_title(airport))};
    for (const std::string& line : frequency_lines(airport)) {
        expected.push_back(single_spaced(line));
    }
    const std::vector<PdfWord> words = words_of(pdf);
    EXPECT_EQ(lines_within(words, text_corner), expected);
    // Stops the test before the result of min_element is dereferenced, which for an empty list
    // would be the end iterator.
    ASSERT_FALSE(words.empty());
    const auto first = std::min_element(words.begin(), words.end(), [](auto& a, auto& b) {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    });
    EXPECT_EQ(first->text, "Velquist");
    EXPECT_NEAR(first->x, text_origin.x(), 3.0);
    EXPECT_NEAR(first->y, text_origin.y(), 3.0);
    // A width that wasn't found is -1, which would have passed the earlier check that the width is
    // less than the height.
    EXPECT_GT(paper_width_pt, 0);
}

TEST_F(ChartPrintTest, AWindowWiderThanTallPrintsOnALandscapePageOfItsShape) {
    cups->add_printer("landscape");
    cups->make_default("landscape");
    // Only the window's pixel shape changes, to 2:1; the page must take its shape from these two
    // numbers.
    view.view_width_px = 800;
    view.view_height_px = 400;
    ASSERT_EQ(print(), PrintOutcome::Printed);
    const std::vector<fs::path> documents = cups->wait_for_documents("landscape");
    ASSERT_EQ(documents.size(), 1u);
    const std::string info = output_of("pdfinfo '" + documents.front().string() + "'");
    // If neither number is found both are -1, and the strict comparison still fails.
    EXPECT_GT(number_after(info, R"(Page size:\s+([0-9.]+) x)"),
              number_after(info, R"(Page size:\s+[0-9.]+ x ([0-9.]+))"))
        << info;
    EXPECT_EQ(view.page_width_px, 2 * view.page_height_px);
}

TEST_F(ChartPrintTest, WithoutADefaultPrinterNothingIsPrintedAndTheViewStays) {
    // Removing the default printer leaves the system without one.
    cups->add_printer("former-default");
    // Taking over as default first matters on the shared scheduler: an earlier test's queue may
    // still hold that role, and removing some other queue would leave it in place.
    cups->make_default("former-default");
    cups->remove_printer("former-default");
    // A printer does exist, so the outcome must come from there being no default and not from an
    // empty printer list.
    cups->add_printer("not-the-default");
    const ChartView before = view;
    EXPECT_EQ(print(), PrintOutcome::NoPrinter);
    EXPECT_EQ(view, before);
}

TEST_F(ChartPrintTest, APrinterThatFailsGivesFailed) {
    struct Case {
        const char* name;
        std::function<PrintOutcome()> print_on_failing_printer;
    };
    // The lambdas run one at a time in the loop below, so each queue is set up just before its own
    // print and its default isn't replaced by a later case.
    const Case cases[] = {
        {"a queue that rejects jobs",
         [&] {
             cups->add_printer("rejecting");
             cups->make_default("rejecting");
             cups->reject_jobs("rejecting");
             return print();
         }},
        {"a queue removed after the page was laid out",
         [&] {
             cups->add_printer("vanishing");
             // The printer object is made while the queue still exists and is then handed to
             // print_chart_on directly. Going through print() would look up the default printer
             // again and never reach this state.
             QPrinter printer(QPrinterInfo::printerInfo("vanishing"), QPrinter::HighResolution);
             cups->remove_printer("vanishing");
             return print_chart_on(printer, view, airport, options, settings::ChartStyle::Classic,
                                   grid)
                        ? PrintOutcome::Printed
                        : PrintOutcome::Failed;
         }},
        {"a queue whose device failed",
         [&] {
             cups->add_printer("broken-device", true);
             cups->make_default("broken-device");
             // The device fails after the scheduler took the first page, so whether that page
             // already finds the queue stopped depends on how fast the scheduler ran it.
             static_cast<void>(print());
             // Without this wait the second print could reach the queue before it had stopped and
             // be accepted.
             EXPECT_TRUE(cups->wait_until_stopped("broken-device"));
             return print();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.print_on_failing_printer(), PrintOutcome::Failed);
    }
}

TEST(ChartPrint, APageThatCannotBeStartedGivesFailed) {
    testing::TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder "missing" is not created, so the PDF can't be opened for writing and painting
    // can't begin. This needs no scheduler, which is why the test stands outside the fixture.
    printer.setOutputFileName(
        QString::fromStdString((folder.path() / "missing" / "page.pdf").string()));
    ChartView view = testing::square_view(40);
    EXPECT_FALSE(print_chart_on(printer, view, testing::AirportBuilder().build(),
                                testing::all_options(), settings::ChartStyle::Classic,
                                geo::MagVarGrid()));
}

TEST(ChartPrint, TheWindowSaysWhatHappened) {
    // Texts are compared letter for letter. The printer's name appears only in the message for a
    // printed chart; the failed result carries a name too, but its text leaves it out.
    const struct {
        PrintResult result;
        std::string text;
        platform::MessageIcon icon;
    } cases[] = {
        {{PrintOutcome::Printed, "kneeboard"},
         "The chart was sent to kneeboard.",
         platform::MessageIcon::Information},
        {{PrintOutcome::NoPrinter, ""},
         "This program couldn't find your default printer.",
         platform::MessageIcon::Warning},
        {{PrintOutcome::Failed, "kneeboard"},
         "Error - Maybe the printer is not ready or propertly connected.",
         platform::MessageIcon::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PrintMessage message = print_outcome_message(c.result);
        EXPECT_EQ(message.text, c.text);
        EXPECT_EQ(message.icon, c.icon);
    }
}

} // namespace
} // namespace velquist::chart
