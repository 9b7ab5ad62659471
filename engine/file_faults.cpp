// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_faults.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace brindel::engine {

namespace {

struct Fault
{
    int remaining = 0; // calls until the failing one; 0 for none
    int error = 0;
    bool always = false; // every call fails
};

constexpr std::size_t kPoints = 6;
std::array<Fault, kPoints> g_faults{};
// Set while any fault is armed, so that the file layer's ordinary path costs one load.
std::atomic<bool> g_armed{false};
std::atomic<std::uint64_t> g_bytesRead{0};

} // namespace

void injectFault(FaultPoint point, int nth, int error) noexcept
{
    g_faults[static_cast<std::size_t>(point)] = Fault{nth, error, nth <= 0};
    g_armed = true;
}

void clearFaults() noexcept
{
    g_faults.fill(Fault{});
    g_armed = false;
}

int faultAt(FaultPoint point) noexcept
{
    if (!g_armed.load(std::memory_order_relaxed)) {
        return 0;
    }
    Fault& fault = g_faults[static_cast<std::size_t>(point)];
    if (fault.always) {
        return fault.error;
    }
    if (fault.remaining <= 0 || --fault.remaining > 0) {
        return 0;
    }
    return fault.error;
}

std::uint64_t bytesRead() noexcept
{
    return g_bytesRead.load(std::memory_order_relaxed);
}

void resetBytesRead() noexcept
{
    g_bytesRead.store(0, std::memory_order_relaxed);
}

void countBytesRead(std::size_t count) noexcept
{
    g_bytesRead.fetch_add(count, std::memory_order_relaxed);
}

} // namespace brindel::engine
