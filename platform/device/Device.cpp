/*
 * Answers questions about the host: local time in ticks, network, memory and opening web pages.
 * Each answer comes from the system unless a pinned, faked or injected value has been set, which
 * then takes its place until changed. URLs pass a check before they reach an opener, and the
 * accepted ones are recorded.
 */
#include "platform/device/Device.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/HostSystem.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <utility>

namespace bg {
namespace {

// Ticks from 0001-01-01 to the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::int64_t SecondsToTicks(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(Device::kTicksPerSecond)));
}

std::int64_t LocalUtcOffsetSeconds(std::time_t at) {
    std::tm local{};
    // If the conversion fails the offset is 0, so the clock then reads as UTC.
    return localtime_r(&at, &local) ? local.tm_gmtoff : 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               // Only `text` is folded to lower case, so `prefix` must be passed in lower case
               // already.
               return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
           });
}

bool IsWebUrl(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    const auto unsafe = [](char c) {
        // Plain char may be signed; without the cast, UTF-8 bytes above 0x7F would turn negative
        // and be refused as if they were control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F;
    };
    return url.size() > rest && std::none_of(url.begin(), url.end(), unsafe);
}

} // namespace

Device& Device::Current() {
    return Engine::Get().System<Device>();
}

std::int64_t Device::NowTicks() const {
    // A pinned clock is returned as it is, without the UTC offset or m_clockOffset.
    if (m_pinnedTicks)
        return *m_pinnedTicks;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    const auto now = std::chrono::system_clock::now();
    const std::int64_t utcTicks = std::chrono::duration_cast<Ticks>(now.time_since_epoch()).count();
    const std::int64_t offset = LocalUtcOffsetSeconds(std::chrono::system_clock::to_time_t(now));
    return kUnixEpochTicks + utcTicks + offset * kTicksPerSecond + m_clockOffset;
}

void Device::AdvanceClock(double seconds) {
    // Moves the pin itself when there is one; otherwise the shift adds up in m_clockOffset while
    // real time keeps running.
    if (m_pinnedTicks)
        *m_pinnedTicks += SecondsToTicks(seconds);
    else
        m_clockOffset += SecondsToTicks(seconds);
}

void Device::SetClockTicks(std::int64_t ticks) {
    m_pinnedTicks = ticks;
}

bool Device::NetworkReachable() const {
    return m_fakeNetwork ? *m_fakeNetwork : host::NetworkUp();
}

void Device::FakeNetwork(bool reachable) {
    m_fakeNetwork = reachable;
}

int Device::SystemMemoryMB() const {
    if (m_fakeMemoryMB)
        return *m_fakeMemoryMB;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot answer, and the result 0 then means the size is unknown.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened before multiplying so that the byte count fits where long has 32 bits: 2,097,152
    // pages of 4,096 bytes give 8,192 MB.
    const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::min<long long>(mb, INT_MAX));
}

void Device::FakeSystemMemoryMB(int mb) {
    m_fakeMemoryMB = mb;
}

bool Device::OpenURL(std::string_view url) {
    if (!IsWebUrl(url)) {
        Log::Info("Refused to open URL: {}", url);
        return false;
    }
    Log::Info("Opening URL: {}", url);
    std::string accepted(url);
    // Recorded before the opener runs, so the list also holds URLs whose opening then failed.
    m_openedUrls.push_back(accepted);
    return m_urlOpener ? m_urlOpener(accepted) : host::OpenWebPage(accepted, m_launcher);
}

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    m_urlOpener = std::move(opener);
}

} // namespace bg
