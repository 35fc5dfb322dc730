/*
 * Checks DataReader on hand-made bytes and on its own output. Reads and writes share one position,
 * so a written stream must be set back to 0 before it is read. Reading or writing past the end
 * does not stop the caller; it is reported afterwards by overran().
 */
#include <gtest/gtest.h>

#include "core/DataReader.h"

namespace {

// Takes ints so that values such as 0xFF can be listed without casts, and appends one by one so
// that zero bytes are kept.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(DataReaderTest, SingleBytesAndBools) {
    DataReader r(Bytes({0xFF, 0xFF, 0x01, 0x02, 0x00}));
    EXPECT_EQ(r.ReadByte(), -1);
    EXPECT_FALSE(r.ReadBool()) << "255 is not true";
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool()) << "2 is not true";
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_FALSE(r.isBytesAvailable());
    EXPECT_FALSE(r.overran());
    // The end of the data also reads as -1, the same as the byte 0xFF above, so only overran()
    // tells the two apart.
    EXPECT_EQ(r.ReadByte(), -1);
    EXPECT_EQ(r.Position(), 5u) << "a read at the end does not move";
    EXPECT_TRUE(r.overran());
}

TEST(DataReaderTest, LittleEndianNumbers) {
    DataReader r(Bytes({0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F}));
    EXPECT_EQ(r.ReadShort(), 0x1234);
    EXPECT_EQ(r.ReadShort(), -2);
    EXPECT_EQ(r.ReadInt(), 0x12345678);
    // The last four bytes form 0x3FC00000, which is 1.5 in IEEE 754.
    EXPECT_FLOAT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_FALSE(r.overran());
}

TEST(DataReaderTest, StringsAndTheirCounts) {
    // The count is a signed 16-bit number, so FF FF is -1; the 0x41 after it must stay unread.
    DataReader empty(Bytes({0x00, 0x00, 0xFF, 0xFF, 0x41}));
    EXPECT_EQ(empty.ReadUTF8(), "");
    EXPECT_EQ(empty.ReadUTF8(), "") << "a negative count reads as empty";
    EXPECT_EQ(empty.Position(), 4u) << "and consumes only the count";

    DataReader w;
    w.WriteString("abc");
    EXPECT_EQ(w.GetBuffer(), Bytes({0x03, 0x00, 0x61, 0x62, 0x63}));
    w.SetPosition(0);
    EXPECT_EQ(w.ReadUTF8(), "abc");
    EXPECT_EQ(w.Position(), 5u);
    EXPECT_EQ(w._numBytes, 3);

    DataReader cut(Bytes({0x10, 0x00, 0x61, 0x62}));
    EXPECT_EQ(cut.ReadUTF8(), "ab") << "a count past the end takes what is there";
    EXPECT_TRUE(cut.overran());

    // The long form has a 32-bit count, here 2147483647 with a single byte behind it.
    DataReader longCount(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x61}));
    EXPECT_EQ(longCount.ReadLongUTF8(), "a") << "a huge count never sizes a buffer";
    EXPECT_TRUE(longCount.overran());
}

TEST(DataReaderTest, WritesMirrorReads) {
    DataReader w;
    w.WriteBool(true);
    w.WriteByte(300);
    w.WriteShort(-3);
    // Only the low 16 bits are written: 70000 - 65536 = 4464.
    w.WriteShort(70000);
    w.WriteInt(-123456789);
    w.WriteFloat(-0.25f);
    w.WriteString("héllo");
    // 40000 is more than the 32767 a signed 16-bit count can hold, so this text needs the long
    // form.
    w.WriteLongString(std::string(40000, 'x'));
    w.SetPosition(0);
    EXPECT_TRUE(w.ReadBool());
    EXPECT_EQ(w.ReadByte(), 300 & 0xFF);
    EXPECT_EQ(w.ReadShort(), -3);
    EXPECT_EQ(w.ReadShort(), static_cast<int16_t>(70000 & 0xFFFF));
    EXPECT_EQ(w.ReadInt(), -123456789);
    EXPECT_FLOAT_EQ(w.ReadFloat(), -0.25f);
    EXPECT_EQ(w.ReadUTF8(), "héllo");
    EXPECT_EQ(w.ReadLongUTF8(), std::string(40000, 'x'));
    EXPECT_FALSE(w.isBytesAvailable());
    EXPECT_FALSE(w.overran());
}

TEST(DataReaderTest, ShortWideReadsAndFixedStreams) {
    DataReader r(Bytes({0x01, 0x02}));
    EXPECT_EQ(r.ReadInt(), 0x0201) << "missing bytes read as 0";
    EXPECT_TRUE(r.overran());

    DataReader fixed = DataReader::FixedOver(Bytes({0, 0, 0}));
    fixed.WriteShort(0x0102);
    fixed.WriteShort(0x0304);
    // The first short fills two of the three bytes. The second writes its low byte 04 and loses
    // its high byte 03.
    EXPECT_EQ(fixed.GetBuffer(), Bytes({0x02, 0x01, 0x04})) << "a fixed stream never grows";
    EXPECT_TRUE(fixed.overran());
}

}  // namespace
