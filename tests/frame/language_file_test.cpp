/*
 * Feeds small byte strings to Parse_Language_File and compares the keys and texts it returns, in
 * file order, with a table of expected pairs. A helper joins the parser's two parallel lists into
 * pairs, so one comparison covers keys, texts, order and repeats. No file or setting is touched:
 * input and result are plain bytes, with no charset applied.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <utility>

#include "frame/language_file.h"

namespace {

using Parsed_Entries = QList<std::pair<QByteArray, QByteArray>>;

Parsed_Entries Parse(const QByteArray& bytes)
{
    const Language_Entries parsed = Parse_Language_File(bytes);
    // A size mismatch is reported but does not stop the helper, so the loop below is bounded by
    // both lists and cannot index past the shorter one.
    EXPECT_EQ(parsed.keys.size(), parsed.texts.size());
    Parsed_Entries out;
    for (qsizetype i = 0; i < parsed.keys.size() && i < parsed.texts.size(); ++i)
        out.append({parsed.keys[i], parsed.texts[i]});
    return out;
}

TEST(Parse_Language_File, ReadsEntriesByTheFileRules)
{
    // Most inputs start with a throwaway "h" line because the first line is never an entry. The
    // NUL case passes its length, 10, since a QByteArray built from a bare literal would end at
    // the first NUL.
    const struct {
        const char* what;
        QByteArray file;
        Parsed_Entries expected;
    } cases[] = {
        {"empty file", "", {}},
        {"one line only", "Label_GEN_RPM Turns", {}},
        {"first line is never an entry", "Label_GEN_RPM First\r\n", {}},
        {"second line is", "header\r\nLabel_GEN_RPM Turns\r\n", {{"LABEL_GEN_RPM", "Turns"}}},
        {"LF, CR and CRLF end lines", "h\nA 1\rB 2\r\nC 3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"CR CR LF holds an empty line", "h\r\r\nA 1", {{"A", "1"}}},
        {"leading white space goes", "h\n \t\x01 Key  Text", {{"KEY", "Text"}}},
        {"text trimmed, inner blanks kept", "h\nKey    two  words \t ", {{"KEY", "two  words"}}},
        {"empty and white lines skipped", "h\n\n   \n\t\nKey t\n", {{"KEY", "t"}}},
        {"comment after blanks skipped", "h\n   { Key t\n{x\nKey t", {{"KEY", "t"}}},
        {"a '[' line is an entry", "h\n[Section] t", {{"[SECTION]", "t"}}},
        {"key alone has the empty text", "h\nLabel_GEN_RPM\nLabel_GEN_GAS Gas",
         {{"LABEL_GEN_RPM", ""}, {"LABEL_GEN_GAS", "Gas"}}},
        {"key and blanks only", "h\nKey    \r\n", {{"KEY", ""}}},
        {"'=' has no meaning", "h\nLabel_GEN_RPM=Turns\nA = b", {{"LABEL_GEN_RPM=TURNS", ""}, {"A", "= b"}}},
        {"a tab does not end the key", "h\nKey\tmore text", {{"KEY\tMORE", "text"}}},
        {"key trimmed of a trailing tab", "h\nKey\t text", {{"KEY", "text"}}},
        {"key written twice stays twice", "h\nK one\nk two", {{"K", "one"}, {"K", "two"}}},
        {"only ASCII letters upper-cased", "h\n\xEA\xEB\xFE_ab t\xEA", {{"\xEA\xEB\xFE_AB", "t\xEA"}}},
        {"UTF-8 bytes pass through", "h\nKey \xD0\x93\xD0\xB0\xD0\xB7", {{"KEY", "\xD0\x93\xD0\xB0\xD0\xB7"}}},
        {"NUL is white space", QByteArray("h\n\0Key\0 t\0", 10), {{"KEY", "t"}}},
    };
    // The case's name is printed on failure, and EXPECT lets the remaining cases still run.
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.file), c.expected) << c.what;
}

}  // namespace
