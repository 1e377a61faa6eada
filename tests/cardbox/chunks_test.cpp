/*
 * Checks how a card becomes chunk records and how the layout record is laid out, down to single
 * bytes. A card is turned into slot texts, PackSlots joins these as length-prefixed fields into
 * chunk bodies, and EncodeChunkRecord puts a body behind its key. Reading goes the other way
 * through ForEachChunkField and SetSlot. Chunk bodies carry no slot numbers, so a field is known
 * only by its place in the sequence.
 */
#include "cardbox/chunks.h"

#include <gtest/gtest.h>

#include "cardbox/layoutfile.h"

namespace cardbox {
namespace {

// Field texts of a packed card, chunk by chunk.
std::vector<std::string> Fields(std::string_view body) {
  std::vector<std::string> fields;
  ForEachChunkField(body, [&fields](std::string_view text) { fields.emplace_back(text); });
  return fields;
}

std::vector<std::vector<std::string>> FieldsPerChunk(const std::vector<std::string>& chunks) {
  std::vector<std::vector<std::string>> result;
  for (const std::string& body : chunks) result.push_back(Fields(body));
  return result;
}

// Unpacks as a reader must: slot runs on from one chunk to the next and is not reset, since the
// second chunk continues where the first stopped.
CardRecord RoundTrip(const CardRecord& card) {
  CardRecord back;
  int slot = 1;
  for (const std::string& body : PackSlots(CardToSlots(card))) {
    ForEachChunkField(body, [&](std::string_view text) { SetSlot(back, slot++, text); });
  }
  return back;
}

// Every field filled to its width with text that ends in a letter.
CardRecord FullCard() {
  SlotTexts slots;
  // Each text slot gets its own letter, from b in slot 1 to x in slot 23, so texts that change
  // places would show in a comparison. The array index is the slot number less one.
  for (int slot = 1; slot <= 23; ++slot) {
    slots[slot - 1] = std::string(SlotWidth(slot), static_cast<char>('a' + slot));
  }
  // Slots 24 to 26 hold the numbers Reserve, Richtig and Falsch as decimal text; 65535 is the
  // largest value 16 bits can hold.
  slots[23] = "65535";
  slots[24] = "1234";
  slots[25] = "7";
  CardRecord card;
  SlotsToCard(slots, card);
  return card;
}

TEST(PackSlots, WordOnlyCardIsOneChunkWithSlotsOneToThree) {
  CardRecord card;
  card.Vokabel = "Haus";
  const std::vector<std::string> chunks = PackSlots(CardToSlots(card));
  ASSERT_EQ(chunks.size(), 1u);
  // The length byte 5 counts the four letters and the blank that closes the field. An empty slot
  // still takes two bytes, the length 1 and its blank.
  EXPECT_EQ(chunks[0], std::string("\x05Haus \x01 \x01 "));
}

TEST(PackSlots, FullCardSpansSeveralChunksAndReadsBackEqual) {
  const CardRecord card = FullCard();
  const std::vector<std::string> chunks = PackSlots(CardToSlots(card));
  EXPECT_EQ(chunks.size(), 10u);
  for (const std::string& body : chunks) EXPECT_LE(body.size(), kChunkFillLimit);
  std::size_t fieldCount = 0;
  for (const auto& fields : FieldsPerChunk(chunks)) fieldCount += fields.size();
  // The sum also shows that no field is split between two chunks. The blank slot 27 does no harm
  // on the way back, because SetSlot ignores it.
  EXPECT_EQ(fieldCount, 27u) << "slots 1..26 and the blank slot 27";
  EXPECT_EQ(RoundTrip(card), card);
}

TEST(PackSlots, TrailingBlanksAreDroppedAndInnerSlotsKept) {
  CardRecord card;
  card.Vokabel = "Haus   ";
  card.Uebersetzung1 = "house  ";
  card.Hilfe5 = "  indented";
  card.Falsch = 3;
  // The empty slots between Uebersetzung1 and Hilfe5 must be packed too; without them Hilfe5 would
  // come back in an earlier slot. Only blanks at the end of a text are lost, so the indent stays.
  const CardRecord back = RoundTrip(card);
  EXPECT_EQ(back.Vokabel, "Haus");
  EXPECT_EQ(back.Uebersetzung1, "house");
  EXPECT_EQ(back.Hilfe5, "  indented");
  EXPECT_EQ(back.Falsch, 3);
  EXPECT_EQ(back.Richtig, 0);
}

TEST(PackSlots, ExtraBlankSlotOnlyWhenItFits) {
  // Word and first translation fill 124 bytes: the blank slot 3 would reach 125.
  SlotTexts slots;
  slots[0] = std::string(60, 'w');
  slots[1] = std::string(60, 't');
  auto chunks = FieldsPerChunk(PackSlots(slots));
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].size(), 2u);

  // A text of 59 letters takes 61 bytes with its length byte and closing blank. The two fields
  // fill 62 + 61 = 123 bytes, and the two-byte blank slot still fits.
  slots[1] = std::string(59, 't');
  chunks = FieldsPerChunk(PackSlots(slots));
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].size(), 3u);

  // The last filled slot closes a chunk: no chunk is begun for the blank alone.
  slots[1] = std::string(60, 't');
  // The first two fields fill chunk one with 124 bytes, so slot 3 opens a second chunk, which has
  // room for the blank slot as well.
  slots[2] = std::string(60, 'u');
  chunks = FieldsPerChunk(PackSlots(slots));
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[1].size(), 2u) << "slot 3 and the blank slot 4";
}

TEST(ForEachChunkField, StopsAtADamagedField) {
  // The length 9 promises more than the two bytes left, so reading ends after ab. The literal is
  // broken after \x03 because a and b are hex digits and would be taken into the escape.
  EXPECT_EQ(Fields(std::string("\x03"
                               "ab \x09"
                               "cd",
                               7)),
            std::vector<std::string>({"ab"}));
  // A zero length byte gives an empty text and reading goes on. The explicit size 4 is needed, as
  // the string would otherwise end at the leading zero byte.
  EXPECT_EQ(Fields(std::string("\x00\x02"
                               "x ",
                               4)),
            std::vector<std::string>({"", "x"}));
}

TEST(SetSlot, CutsToTheFieldWidthAndIgnoresSlotsBeyondTheCard) {
  CardRecord card;
  SetSlot(card, 14, "Aussprache");
  EXPECT_EQ(card.Voicemaker, "Aussprac");
  SetSlot(card, 27, "x");
  SetSlot(card, 28, "y");
  EXPECT_EQ(card, [] {
    CardRecord expected;
    expected.Voicemaker = "Aussprac";
    return expected;
  }());
}

TEST(SlotsToCard, NumbersThatAreNoNumberGiveZero) {
  SlotTexts slots;
  // One text has a letter after its digits, the other is all digits but exceeds 65535; both give 0
  // and leave the valid 42 beside them untouched.
  slots[23] = "12x";
  slots[24] = "70000";
  slots[25] = "42";
  CardRecord card;
  SlotsToCard(slots, card);
  EXPECT_EQ(card.Reserve, 0);
  EXPECT_EQ(card.Richtig, 0);
  EXPECT_EQ(card.Falsch, 42);
}

TEST(ChunkRecord, BytesOfOneChunk) {
  // The number is padded with blanks to three columns. A blank sorts below the digits, which keeps
  // chunk 2 ahead of chunk 12.
  EXPECT_EQ(ChunkKey("Haus", 1), "Haus  1");
  EXPECT_EQ(ChunkKey("Haus", 12), "Haus 12");
  const std::string body = "\x05Haus \x01 \x01 ";
  const ChunkRecordBytes record = EncodeChunkRecord(ChunkKey("Haus", 1), body);
  // Starts as all zeros, so the comparison also demands that the bytes behind the key and behind
  // the body are cleared.
  ChunkRecordBytes expected{};
  const std::string key = "\x07Haus  1";
  std::copy(key.begin(), key.end(), expected.begin());
  expected[72] = static_cast<unsigned char>(body.size());
  std::copy(body.begin(), body.end(), expected.begin() + 73);
  EXPECT_EQ(record, expected);

  std::string decodedKey, decodedBody;
  DecodeChunkRecord(record, decodedKey, decodedBody);
  EXPECT_EQ(decodedKey, "Haus  1");
  EXPECT_EQ(decodedBody, body);

  std::string word;
  EXPECT_TRUE(IsFirstChunkKey("Haus  1", &word));
  EXPECT_EQ(word, "Haus");
  EXPECT_FALSE(IsFirstChunkKey("Haus  2", nullptr));
  // Ends in 1 like a first chunk, so the whole number column has to be looked at and not just the
  // last character.
  EXPECT_FALSE(IsFirstChunkKey("Haus 11", nullptr));
}

TEST(LayoutRecord, FieldsAtTheirOffsets) {
  LayoutRecord layout;
  layout.labels[0] = "Substantiv";
  layout.labels[14] = "sehr langes Label";
  layout.articles[0] = "der ";
  TextBlock text{};
  text.fill('t');
  const std::vector<unsigned char> bytes = EncodeLayoutRecord(layout, text);
  ASSERT_EQ(bytes.size(), kLayoutRecordSize);
  EXPECT_EQ(bytes[0], 10);
  EXPECT_EQ(bytes[1], 'S');
  // Each of the 15 labels takes 15 bytes, a length byte and 14 characters. The last begins at 210,
  // and the text block follows at 225 and runs to 884.
  EXPECT_EQ(bytes[14 * 15], 14) << "labels are cut to 14 characters";
  EXPECT_EQ(bytes[225], 't');
  EXPECT_EQ(bytes[884], 't');
  EXPECT_EQ(bytes[885], 4);
  EXPECT_EQ(bytes[885 + 1], 'd');

  LayoutRecord back;
  TextBlock backText{};
  ASSERT_TRUE(DecodeLayoutRecord(bytes, back, backText));
  EXPECT_EQ(back.labels[0], "Substantiv");
  EXPECT_EQ(back.labels[14], "sehr langes La");
  EXPECT_EQ(backText, text);
  EXPECT_EQ(back.articles, layout.articles);
  // The test sets no grades, so the default table must survive the way there and back.
  EXPECT_EQ(back.grades, kDefaultGradeTable);
}

}  // namespace
}  // namespace cardbox
