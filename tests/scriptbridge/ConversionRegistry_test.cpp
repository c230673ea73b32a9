/*
 * Tests the registry that turns descriptors into values, and the reverse conversion of values into
 * descriptors. Registration takes a routine and a row of four-character type codes.
 * objCObjectValue chooses the routine by the descriptor's type and returns the descriptor itself
 * when no routine is registered for it. aeDescriptorValue turns collections into list descriptors,
 * passes descriptors through, and turns other values into text. The test that overrides a built-in
 * row puts it back before it ends.
 */
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include "platform/Exception.h"
#include "tests/Descriptors.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace VOK_ScriptSubroutines;

namespace {

// Prefixes the descriptor's raw bytes, read as Latin-1, with "marked ", so the result shows which
// routine ran.
Value marked(const DescriptorRef& d) { return QString(u"marked "_s + QString::fromLatin1(d->data())); }

} // namespace

// Runs alone under ctest, so the registration comes before any conversion of the process.
TEST(ConversionRegistry, FirstRegistrationInstallsTheBuiltInRowsFirst)
{
    const FourCharCode testType = fourCharCode("tst1");
    // The new row must not displace the built-in ones: text and null descriptors still convert as
    // before.
    registerConversionSubroutine(marked, {testType, 0});
    EXPECT_EQ(objCObjectValue(Descriptor::withData(testType, "yes ").shared()), Value(u"marked yes "_s));
    EXPECT_EQ(objCObjectValue(Descriptor::withString(u"t"_s).shared()), Value(u"t"_s));
    EXPECT_TRUE(objCObjectValue(Descriptor::nullDescriptor().shared()).isNull());
}

TEST(ConversionRegistry, AnUnregisteredTypeGivesTheVerySameDescriptor)
{
    // Pointer equality shows that the very same descriptor object comes back for types with no
    // routine.
    for (FourCharCode type : {DescType::enumerated, DescType::processID, fourCharCode("obj ")}) {
        const DescriptorRef d = Descriptor::withData(type, "data").shared();
        const Value v = objCObjectValue(d);
        ASSERT_EQ(v.kind(), Value::Kind::Descriptor);
        EXPECT_EQ(v.descriptor(), d.get());
    }
}

TEST(ConversionRegistry, EveryTextTypeConvertsLikeUnicodeText)
{
    const QString text = u"Café «x»"_s;
    // Each text type is reached by coercing a Unicode text descriptor, and each must give the
    // original text back, accents and guillemets included.
    for (FourCharCode type : {DescType::unicodeText, DescType::plainText, DescType::utf8Text, DescType::cString})
        EXPECT_EQ(objCObjectValue(Descriptor::withString(text).coerceToDescriptorType(type)->shared()), Value(text))
            << fourCharCodeText(type).toStdString();
}

TEST(ConversionRegistry, ReRegisteringOneCodeLeavesItsRowMates)
{
    // Only unicodeText gets marked; plainText, in the same row, keeps its text routine. The 'a' of
    // a Unicode text descriptor is two data bytes, which read as Latin-1 give "a" and a NUL.
    registerConversionSubroutine(marked, {DescType::unicodeText, 0, DescType::plainText});
    EXPECT_EQ(objCObjectValue(Descriptor::withString(u"a"_s).shared()), Value(QString(u"marked a"_s + QChar(0))));
    EXPECT_EQ(objCObjectValue(Descriptor::withString(u"a"_s).coerceToDescriptorType(DescType::plainText)->shared()),
              Value(u"a"_s));
    // Registering stringWithAEDesc again restores the built-in text conversion for the tests that
    // follow.
    registerConversionSubroutine(stringWithAEDesc, {DescType::unicodeText});
    EXPECT_EQ(objCObjectValue(Descriptor::withString(u"a"_s).shared()), Value(u"a"_s));
}

TEST(ConversionRegistry, ExceptionsOfARoutinePassThrough)
{
    // Three bytes cannot hold a 64-bit integer, so the routine throws, and the reason names the
    // type by its four-character code.
    const DescriptorRef broken = Descriptor::withData(DescType::sInt64, "abc").shared();
    try {
        objCObjectValue(broken);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), u"UnsupportedAEDescriptorConversion"_s);
        EXPECT_EQ(e.reason(),
                  u"ScriptSubroutines: unsupported conversion of an NSAppleEventDescriptor with type 'comp' to an aeDescriptor."_s);
    }
    // After the throw, conversions still work.
    EXPECT_EQ(objCObjectValue(Descriptor::withInt32(3).shared()), Value(Number::fromInt(3)));
}

TEST(ConversionRegistry, CollectionsBecomeListsInOrder)
{
    const DescriptorRef set = aeDescriptorValue(Value::set({u"a"_s, u"b"_s, u"c"_s}));
    ASSERT_TRUE(set->isList());
    ASSERT_EQ(set->numberOfItems(), 3);
    // Items are counted from 1, and the set's items come out as a, b, c.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(*set->descriptorAtIndex(i), Descriptor::withString(QString(QChar(u'a' + i - 1))));
    EXPECT_EQ(*aeDescriptorValue(ValueList{}), Descriptor::listDescriptor());
}

TEST(ConversionRegistry, DescriptorsPassThroughUnchanged)
{
    const DescriptorRef d = Descriptor::withData(DescType::enumerated, "no  ").shared();
    // The same shared descriptor is returned, both alone and as an item of a list.
    EXPECT_EQ(aeDescriptorValue(Value(d)), d);
    const DescriptorRef list = aeDescriptorValue(ValueList{Value(d)});
    ASSERT_EQ(list->numberOfItems(), 1);
    EXPECT_EQ(list->descriptorAtIndex(1), d);
}

TEST(ConversionRegistry, OtherValuesBecomeTheTextOfTheirDescription)
{
    EXPECT_EQ(*aeDescriptorValue(QUrl(u"https://example.org/a%20b"_s)),
              Descriptor::withString(u"https://example.org/a%20b"_s));
    // Bytes become hexadecimal between angle brackets, in groups of four separated by spaces; no
    // bytes give "<>".
    EXPECT_EQ(*aeDescriptorValue(QByteArray("\x01\x02\x03\x04\x05", 5)), Descriptor::withString(u"<01020304 05>"_s));
    EXPECT_EQ(*aeDescriptorValue(QByteArray()), Descriptor::withString(u"<>"_s));
}
