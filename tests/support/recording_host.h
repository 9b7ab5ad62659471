// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/conversion_host.h"

#include <string>
#include <string_view>
#include <vector>

namespace brindel::test {

// A ConversionHost that records everything the engine tells the window. Its progress bar holds
// a position within 0..100 as a real one does.
class RecordingHost : public engine::ConversionHost
{
public:
    void setStatusText(std::string_view text) override;
    void setProgressPosition(int position) override;
    [[nodiscard]] int progressPosition() const override { return m_position; }
    void setApplicationTitle(std::string_view title) override;
    void processMessages() override;

    std::vector<std::string> statusTexts;
    std::vector<int> requestedPositions; // as the engine asked, before the bar held them
    std::vector<int> heldPositions;      // as the bar held them
    std::vector<std::string> titles;
    int processMessagesCount = 0;
    // Every call in order, as "status:<text>", "position:<held>", "title:<text>", "process".
    std::vector<std::string> events;

private:
    int m_position = 0;
};

} // namespace brindel::test
