// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_host.h"

#include <algorithm>

namespace brindel::test {

// Each call appends both to its own list and to events, so tests can check the values and also
// their order relative to the other calls.
void RecordingHost::setStatusText(std::string_view text)
{
    statusTexts.emplace_back(text);
    events.push_back("status:" + std::string(text));
}

void RecordingHost::setProgressPosition(int position)
{
    requestedPositions.push_back(position);
    // Asking for 120 stores 120 in requestedPositions, but 100 in heldPositions and in events.
    // progressPosition() then returns 100.
    m_position = std::clamp(position, 0, 100);
    heldPositions.push_back(m_position);
    events.push_back("position:" + std::to_string(m_position));
}

void RecordingHost::setApplicationTitle(std::string_view title)
{
    titles.emplace_back(title);
    events.push_back("title:" + std::string(title));
}

void RecordingHost::processMessages()
{
    ++processMessagesCount;
    events.emplace_back("process");
}

} // namespace brindel::test
