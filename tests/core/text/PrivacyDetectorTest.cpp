// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/text/PrivacyDetector.h"

using namespace tarn;
using Kinds = std::vector<SensitiveKind>;

namespace {

TextRegion line(const std::string &text) { return {Uuid::random(), text, UnitRect(0.1, 0.2, 0.3, 0.04), 0.87f}; }

// The kinds found in one line; empty when the line gives no suggestion.
Kinds kindsIn(const std::string &text)
{
    const auto found = PrivacyDetector::suggestions({line(text)});
    return found.empty() ? Kinds{} : found.front().kinds;
}

constexpr auto email = SensitiveKind::email;
constexpr auto phone = SensitiveKind::phone;
constexpr auto credential = SensitiveKind::credential;
constexpr auto card = SensitiveKind::paymentCard;

} // namespace

TEST(PrivacyDetector, emailAddressesInAnyCase)
{
    EXPECT_EQ(kindsIn("문의: hong.gildong+cap@example.co.kr"), Kinds{email});
    EXPECT_EQ(kindsIn("HONG@EXAMPLE.COM"), Kinds{email});
    EXPECT_EQ(kindsIn("hong@localhost"), Kinds{});
    EXPECT_EQ(kindsIn("@example.com"), Kinds{});
}

TEST(PrivacyDetector, koreanMobileAndTenDigitNumbersArePhonesReportedOnce)
{
    for (const char *text : {"010 1234 5678", "010-1234-5678", "010.1234.5678", "01012345678", "011-123-4567",
                             "+82 10 1234 5678", "+82-010-1234-5678", "+821012345678", "전화 010-9876-5432 주세요",
                             "(555) 123-4567", "555.123.4567", "+1 555 123 4567", "+1-(555)-123-4567",
                             // \d is the Unicode digit class: Arabic-Indic digits count.
                             "(٥٥٥) ١٢٣-٤٥٦٧"})
        EXPECT_EQ(kindsIn(text), Kinds{phone}) << text;
    EXPECT_EQ(kindsIn("010-1234-5678 / (555) 123-4567"), Kinds{phone});
    // Inside an unbroken run of digits only the whole run counts.
    for (const char *text : {"010123456789", "9010-1234-5678", "010-1234-56789", "5551234567", "(555)1234567",
                             "555  123 4567", "020-1234-5678"})
        EXPECT_EQ(kindsIn(text), Kinds{}) << text;
}

TEST(PrivacyDetector, credentialsOfEveryListedForm)
{
    for (const char *text : {"password: hunter2", "Password=abc", "PASSWORD = s3cret!", "passwd:x", "비밀번호: 1234",
                             "비밀번호=abcd", "api_key: 12ab", "API KEY = zz", "api-key:v", "apikey=v", "secret: xyz",
                             "AKIAABCDEFGHIJKLMNOP", "id ASIA1234567890ABCDEF ok", "sk_live_abcdefghijkl",
                             "pk_test_ABCDEF123456789", "ghp_abcdefghijklmnopqrstuvwxyz", "gho_12345678901234567890",
                             "Authorization: Bearer abcdefghijklmnop", "bearer ABC.def-ghi_jkl.mno"})
        EXPECT_EQ(kindsIn(text), Kinds{credential}) << text;
    for (const char *text :
         {"Bearer abc123", "password", "password:", "secret garden", "sk_live_short", "xAKIAABCDEFGHIJKLMNOP",
          "AKIAABCDEFGHIJKLMNO", "ghx_abcdefghijklmnopqrstuvwxyz", "비밀번호를 잊으셨나요?"})
        EXPECT_EQ(kindsIn(text), Kinds{}) << text;
}

TEST(PrivacyDetector, cardNumbersNeedThirteenToNineteenDigitsAndAValidLuhnSum)
{
    for (const char *text : {"4111 1111 1111 1111", "4111-1111-1111-1111", "4111111111111111",
                             "카드 5500 0000 0000 0004 결제", "3782 822463 10005", "4111-1111 1111-1111"})
        EXPECT_EQ(kindsIn(text), Kinds{card}) << text;
    for (const char *text : {"4111 1111 1111 1112", "0000 0000 0000 0000", "4111 1111 1111", "4111  1111 1111 1111",
                             "41111111111111111111", "4111--1111-1111-1111"})
        EXPECT_EQ(kindsIn(text), Kinds{}) << text;
    // A later run can hold the card when an earlier one fails the check.
    EXPECT_EQ(kindsIn("4111 1111 1111 1112 / 4111 1111 1111 1111"), Kinds{card});
}

TEST(PrivacyDetector, kindsComeInDetectionOrderWithTheCardLast)
{
    EXPECT_EQ(kindsIn("hong@example.com 4111 1111 1111 1111"), (Kinds{email, card}));
    EXPECT_EQ(kindsIn("4111111111111111 password: x 010-1234-5678 a@b.io"), (Kinds{email, phone, credential, card}));
}

TEST(PrivacyDetector, suggestionsCoverWholeRegionsInRegionOrder)
{
    EXPECT_TRUE(PrivacyDetector::suggestions({}).empty());
    const std::vector<TextRegion> regions{line("회의록"), line("a@b.io 에게 메일"), line("내일 3시"),
                                          line("010-1234-5678")};
    EXPECT_TRUE(PrivacyDetector::suggestions({regions[0], regions[2]}).empty());
    const auto found = PrivacyDetector::suggestions(regions);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].region, regions[1]);
    EXPECT_EQ(found[0].id(), regions[1].id);
    EXPECT_EQ(found[0].region.rect, regions[1].rect);
    EXPECT_EQ(found[1].region, regions[3]);
    EXPECT_EQ(found[1].kinds, Kinds{phone});
}

TEST(PrivacyDetector, luhnCountsEveryWholeNumberCharacterAndNothingElse)
{
    EXPECT_TRUE(PrivacyDetector::passesLuhn("4111111111111111"));
    EXPECT_TRUE(PrivacyDetector::passesLuhn("4111a1111b1111c1111"));
    EXPECT_TRUE(PrivacyDetector::passesLuhn("٤١١١١١١١١١١١١١١١")); // Arabic-Indic digits
    EXPECT_FALSE(PrivacyDetector::passesLuhn("4111111111111112"));
    EXPECT_FALSE(PrivacyDetector::passesLuhn("41111111111111111111")); // 20 digits
    EXPECT_FALSE(PrivacyDetector::passesLuhn("411111111111"));         // 12 digits
    EXPECT_FALSE(PrivacyDetector::passesLuhn("0000000000000"));
    EXPECT_FALSE(PrivacyDetector::passesLuhn(""));
}
