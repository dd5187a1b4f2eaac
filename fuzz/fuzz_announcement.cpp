// Fuzz entry point: the announcement body reader and its number conversion. Built as a
// libFuzzer target (TAVREL_FUZZ) and as a replay runner for the kept inputs (ctest).
#include "info/announcement.h"

#include "check.h"
#include <algorithm>
#include <climits>
#include <cstdint>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The conversion written the slow, obvious way: digits compared as text against the limits.
long long referenceNumber(QByteArrayView t)
{
    qsizetype i = 0;
    while (i < t.size() && std::string_view(" \t\n\v\f\r").find(t[i]) != std::string_view::npos)
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::string digits;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        if (!(digits.empty() && t[i] == '0')) digits += t[i];
    const std::string limit = negative ? "2147483648" : "2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return negative ? INT_MIN : INT_MAX;
    const long long v = digits.empty() ? 0 : std::stoll(digits);
    return negative ? -v : v;
}

void checkNumber(QByteArrayView text)
{
    const long long got = announcementNumber(text);
    CHECK(got >= INT_MIN && got <= INT_MAX);
    CHECK(got == referenceNumber(text));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView body(reinterpret_cast<const char*>(data), qsizetype(size));
    const AnnouncementBody whole = readAnnouncementBody(body);

    CHECK(whole.page.size() <= AnnouncementReader::kPageChars);
    CHECK(!whole.page.contains('\r'));
    // A line feed, if any, ends line 1.
    CHECK(whole.page.indexOf('\n') < 0 || whole.page.indexOf('\n') == whole.page.size() - 1);
    if (whole.numberLine) {
        CHECK(whole.numberLine->size() <= AnnouncementReader::kNumberLineBytes);
        CHECK(!whole.numberLine->contains('\r'));
        CHECK(!whole.numberLine->contains('\n'));
        // Line 2 only exists once line 1 is over.
        CHECK(whole.page.endsWith('\n') || whole.page.size() == AnnouncementReader::kPageChars);
        checkNumber(*whole.numberLine);
    }
    // Line 1 is the body's first characters with carriage returns dropped.
    QByteArray plain = body.toByteArray();
    plain.replace("\r", "");
    CHECK(plain.startsWith(whole.page));

    // The network hands the body over in pieces of any size: the first byte picks them.
    if (size > 0) {
        const qsizetype step = 1 + data[0] % 61;
        AnnouncementReader pieces;
        for (qsizetype at = 0; at < body.size() && !pieces.done(); at += step)
            pieces.feed(body.sliced(at, std::min(step, body.size() - at)));
        CHECK(pieces.page() == whole.page);
        CHECK(pieces.numberLine() == whole.numberLine);
    }

    checkNumber(body);
    return 0;
}
