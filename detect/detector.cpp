// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detect/detector.h"

#include "engine/file.h"

namespace brindel::detect {

namespace {

// The marker bytes of each candidate, in kCandidates order: byte values that stand for a
// Czech or Slovak letter in that code page and (almost) nowhere else in the others.
constexpr std::array<std::initializer_list<unsigned char>, kCandidates.size()> kMarkerBytes{{
    {0x86, 0x88, 0x8C, 0x8F, 0x91, 0x96, 0x98, 0x9F, 0xA4, 0xA8, 0xAA},             // K
    {0x9C, 0xA7, 0xAC, 0xB7, 0xD6, 0xE2, 0xE7, 0xFC},                               // L
    {0x8A, 0x8D, 0x8E, 0x9A, 0x9D, 0x9E, 0xBC},                                     // W
    {0xAB, 0xAE, 0xB9, 0xBB, 0xBE},                                                 // I
    {0xC6, 0xCA, 0xCE, 0xD0, 0xD1, 0xD3, 0xD4, 0xD7, 0xDA, 0xE3, 0xF0, 0xF5, 0xF7}, // K8
    {0x99, 0xBA, 0xBD, 0xDB},                                                       // M
    {0xA0, 0xA9, 0xC3, 0xC4, 0xC5},                                                 // U
}};

constexpr int kNoCandidate = -1;

// For every byte value: the index in kCandidates of the code page it marks, or kNoCandidate.
constexpr std::array<int, 256> makeMarkerTable()
{
    std::array<int, 256> table{};
    table.fill(kNoCandidate);
    for (std::size_t candidate = 0; candidate < kMarkerBytes.size(); ++candidate) {
        for (const unsigned char byte : kMarkerBytes[candidate]) {
            if (table[byte] != kNoCandidate) {
                throw "a byte marks two code pages"; // stops the constant evaluation
            }
            table[byte] = static_cast<int>(candidate);
        }
    }
    return table;
}

constexpr std::array<int, 256> kMarkerTable = makeMarkerTable();

constexpr std::size_t markerCount()
{
    std::size_t count = 0;
    for (const int candidate : kMarkerTable) {
        count += candidate == kNoCandidate ? 0 : 1;
    }
    return count;
}
static_assert(markerCount() == 11 + 8 + 7 + 5 + 13 + 4 + 5, "the marker sets overlap");
static_assert(kMarkerTable[0x85] == kNoCandidate && kMarkerTable[0xFD] == kNoCandidate);

// The labels of the statistics text, in kCandidates order (UTF-8).
constexpr std::array<std::string_view, kCandidates.size()> kLabels{"Autodetekce: kameník-",
                                                                   " latin 852-",
                                                                   " win 1250-",
                                                                   " iso 8859_2-",
                                                                   " KOI8-",
                                                                   " mac-",
                                                                   " utf8-"};

} // namespace

Detection countMarkers(std::span<const unsigned char> sample) noexcept
{
    Detection detection;
    for (const unsigned char byte : sample) {
        const int candidate = kMarkerTable[byte];
        if (candidate != kNoCandidate) {
            ++detection.counts[static_cast<std::size_t>(candidate)];
        }
    }
    int best = 0;
    for (std::size_t i = 0; i < kCandidates.size(); ++i) {
        // Strictly greater: on equal counts the code page earlier in the order keeps the lead.
        if (detection.counts[i] > best) {
            best = detection.counts[i];
            detection.winner = kCandidates[i];
        }
    }
    return detection;
}

std::string statisticsText(const Detection& detection)
{
    std::string text;
    for (std::size_t i = 0; i < kCandidates.size(); ++i) {
        text += kLabels[i];
        text += std::to_string(detection.counts[i]);
    }
    return text;
}

engine::OrFileError<std::vector<unsigned char>> readSample(const std::string& path)
{
    // Anything that is not a regular file counts as a file that cannot be opened.
    engine::OrFileError<engine::File> file = engine::File::tryOpenRegular(path);
    if (!file) {
        return file.error();
    }
    std::vector<unsigned char> sample(kSampleSize);
    sample.resize(file->read(sample)); // one read: only what it brings is examined
    file->close();
    return sample;
}

} // namespace brindel::detect
