// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim_transport_win32.h"
#include "simlink/fsuipc_client.h"
#include "wine-bridge/wine_side.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace velquist::wine_bridge {

namespace {

using platform::SimSendStatus;

// Sends blocks of data to simulator windows through Win32 calls on behalf of the bridge.
// make_wine_side opens one object whose message, atom and mapped block last as long as it does and
// serve every window class. send copies the caller's block into the mapping, sends the message and
// copies the mapping back on an answer. Because there is a single mapping, sends have to come one
// after another.
constexpr std::string_view message_name = "FSASMLIB:IPC";

class Win32WineSide final : public WineSide {
public:
    // Releases the view before the mapping it belongs to. Each test allows for an open() that
    // stopped part-way.
    ~Win32WineSide() override {
        if (m_view != nullptr) {
            m_transport.unmap_block(m_view);
        }
        if (m_block != 0) {
            m_transport.close_block(m_block);
        }
        if (m_atom != 0) {
            m_transport.delete_atom(m_atom);
        }
    }

    bool open(std::string& error) {
        m_message = m_transport.register_message(message_name);
        const std::string name = simlink::fsuipc_block_name(m_transport.current_process_id());
        m_atom = m_transport.add_atom(name);
        const platform::SimBlockCreation created =
            m_transport.create_block(name, simlink::fsuipc_block_size);
        // Stored before the checks so that the destructor closes the handle when open() fails. A
        // mapping that already existed is refused, since its memory would be shared with whoever
        // made it.
        m_block = created.handle;
        if (m_message == 0 || m_atom == 0 || m_block == 0 || created.already_existed) {
            error = "the message, atom or file mapping " + name + " cannot be made";
            return false;
        }
        m_view = m_transport.map_block(m_block);
        if (m_view == nullptr) {
            error = "the file mapping " + name + " cannot be mapped";
            return false;
        }
        return true;
    }

    // Searches anew on each call and so also refreshes the handle that send() will use.
    bool has_window(std::string_view class_name) override { return found_window(class_name) != 0; }

    platform::SimSendOutcome send(std::string_view class_name, std::span<std::uint8_t> block,
                                  std::int64_t lparam, std::chrono::milliseconds timeout) override {
        // The window last found is used while it takes messages: the transport checks its user
        // on every send, so a handle reused by another user's window is refused, and a failed
        // send (the message was not delivered) is tried once more with the window found anew.
        platform::SimWindow& window = m_windows[std::string(class_name)];
        // Zero means a class not seen before or one whose last search found nothing. `window`
        // refers to the map entry itself, which found_window also writes.
        if (window == 0) {
            window = found_window(class_name);
        }
        if (window == 0) {
            return {SimSendStatus::failed, 0};
        }
        // The smaller size bounds both copies, so neither runs past the caller's block or the
        // mapping.
        const std::size_t size = std::min(block.size(), simlink::fsuipc_block_size);
        std::memcpy(m_view, block.data(), size);
        platform::SimSendOutcome outcome =
            m_transport.send_message(window, m_message, m_atom, lparam, timeout);
        // A time-out is not retried, as the window may already have the message. The second try
        // gets the full time-out again.
        if (outcome.status == SimSendStatus::failed) {
            window = found_window(class_name);
            if (window == 0) {
                return outcome;
            }
            outcome = m_transport.send_message(window, m_message, m_atom, lparam, timeout);
        }
        // Without an answer the caller's block keeps its own bytes.
        if (outcome.status == SimSendStatus::answered) {
            std::memcpy(block.data(), m_view, size);
        }
        return outcome;
    }

private:
    platform::SimWindow found_window(std::string_view class_name) {
        const platform::SimWindow window = m_transport.find_window(class_name);
        m_windows[std::string(class_name)] = window;
        return window;
    }

    platform::Win32SimTransport m_transport;
    std::map<std::string, platform::SimWindow> m_windows;
    platform::SimMessage m_message = 0;
    platform::SimAtom m_atom = 0;
    platform::SimBlock m_block = 0;
    std::uint8_t* m_view = nullptr;
};

} // namespace

std::unique_ptr<WineSide> make_wine_side(std::string& error) {
    auto side = std::make_unique<Win32WineSide>();
    if (!side->open(error)) {
        return nullptr;
    }
    return side;
}

} // namespace velquist::wine_bridge
