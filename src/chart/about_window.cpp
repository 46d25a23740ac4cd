// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/about_window.h"

#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velquist::chart {

namespace {

// Builds the About dialog as a single column of widgets around one fixed text. The constructor
// does all the work; showing the window, telling the chart that it has closed and deleting it are
// left to ChartDialog.
constexpr char credits[] =
    "Velquist draws the airports of Microsoft Flight Simulator 2002 as charts and shows the "
    "aircraft on them while the simulator runs.\n"
    "\n"
    "Copyright the Velquist developers. Velquist is free software: you can redistribute it and/or "
    "modify it under the terms of the GNU General Public License as published by the Free "
    "Software Foundation, either version 3 of the License, or (at your option) any later version "
    "(GPL-3.0-or-later). It is distributed WITHOUT ANY WARRANTY; see the file LICENSE for the "
    "full text.\n"
    "\n"
    "The demo scenery's real airports (Seattle-Tacoma, Boeing Field, Punta Arenas, "
    "Altlichtenwarth, Keflavik and Svalbard Longyear) come from FlightGear's airport and navaid "
    "data as Debian ships it in flightgear-data-base (apt.dat and nav.dat, data cycle 2013.10, "
    "and the Keflavik ground network), copyright 1999-2017 Curtis L. Olson and the FlightGear "
    "team and 2013 Robin A. Peel, under the GNU General Public License version 2 or any later "
    "version. The demo's magnetic variation table is the World Magnetic Model WMM-2000 of the US "
    "National Imagery and Mapping Agency (NIMA), evaluated at 2002.0. The demo's made-up fields "
    "are Velquist's own.";

} // namespace

// The widgets are created without a parent. Adding them to the layout, which is installed on this
// window, makes the window their owner, so they are deleted along with it.
AboutWindow::AboutWindow(QWidget* chart, std::function<void()> on_closed)
    : ChartDialog(chart, std::move(on_closed)) {
    setObjectName(QStringLiteral("about_window"));
    setWindowTitle(QStringLiteral("About Velquist v3.0"));

    auto* heading = new QLabel(QStringLiteral("VELQUIST VERSION 3.0"));
    heading->setObjectName(QStringLiteral("heading"));
    // A copy of the label's own font is changed and set back, so the family stays the one the
    // label already had.
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(14);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignHCenter);

    // Each byte becomes one character here, so the credits have to stay within Latin-1: an
    // accented letter stored as UTF-8 would show as two characters.
    auto* text = new QPlainTextEdit(QString::fromLatin1(credits));
    text->setObjectName(QStringLiteral("credits"));
    text->setReadOnly(true);

    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    // Ok takes the same way out as the close box, through closeEvent, so on_closed is called in
    // either case.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    // The stretch of 1 gives the text the spare height when the window is enlarged.
    layout->addWidget(text, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    resize(420, 360);
}

} // namespace velquist::chart
