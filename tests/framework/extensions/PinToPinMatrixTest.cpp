/*
 * Checks the grid of gain cells: which cells are active, what a change of size keeps, and how the
 * gains travel through XML as base64 text. The tests set gains on single cells and then compare
 * them with the list of active cells, which the matrix keeps in step. The XML tests feed readXml
 * both its own output and damaged elements, and look at the size and gains left behind after a
 * refusal.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>
#include <cstring>
#include "PinToPinMatrix.h"

namespace
{
    juce::Array<PinToPin*> cellsOf (PinToPinMatrix& m)
    {
        juce::Array<PinToPin*> all;

        for (int r = 0; r < m.getNumRows(); ++r)
            for (int c = 0; c < m.getNumColumns(); ++c)
                all.add (m.getCell (r, c));

        return all;
    }

    // Compares floats by bit pattern: == would take 0.0 and -0.0 for equal and a NaN for different
    // from itself. memcpy reads the bits without breaking the aliasing rules.
    juce::uint32 bitsOf (float f)
    {
        juce::uint32 b;
        std::memcpy (&b, &f, sizeof (b));
        return b;
    }

    // Builds the element by hand so that counts and text can contradict each other. Empty text
    // adds no child at all, which makes the "no text" case.
    std::unique_ptr<juce::XmlElement> pins (int rows, int cols, const juce::String& text)
    {
        auto e = std::make_unique<juce::XmlElement> ("pins");
        e->setAttribute ("cols", cols);
        e->setAttribute ("rows", rows);

        if (text.isNotEmpty())
            e->addTextElement (text);

        return e;
    }
}

TEST (PinToPinMatrix, AFreshGridIsTheIdentityAndGainsCrossingZeroMoveCellsInAndOut)
{
    PinToPinMatrix m;
    m.setSize (2, 2);

    ASSERT_EQ (m.getActiveCells().size(), 2);
    EXPECT_EQ (m.getCell (0, 0)->getGain(), 1.0f);
    EXPECT_EQ (m.getCell (1, 1)->getGain(), 1.0f);
    EXPECT_EQ (m.getCell (0, 1)->getGain(), 0.0f);
    EXPECT_EQ (m.getCell (1, 0)->getGain(), 0.0f);
    EXPECT_EQ (m.getCell (2, 0), nullptr);

    m.setDelay (5);
    auto* cell = m.getCell (0, 0);
    EXPECT_EQ (cell->getLineLength(), 5);

    cell->setGain (0.0f);
    EXPECT_FALSE (cell->isActive());
    EXPECT_FALSE (m.getActiveCells().contains (cell));
    EXPECT_EQ (cell->getLineLength(), 0) << "an inactive cell keeps no line";

    cell->setGain (0.25f);
    EXPECT_TRUE (cell->isActive());
    EXPECT_EQ (m.getActiveCells().getLast(), cell) << "cells run in the order they became active";
    EXPECT_EQ (cell->getLineLength(), 5);

    // the line comes back cleared: the first five samples out are zeros
    float in[5] = { 1, 2, 3, 4, 5 }, out[5];
    cell->process (in, out, 5, false);
    for (float v : out)
        EXPECT_EQ (v, 0.0f);

    // NaN compares unequal to zero, so the cell stays in the list of active cells.
    cell->setGain (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (cell->isActive()) << "NaN counts as a gain";

    // Cell (0, 1) was at zero already, so this leaves (0, 0) with its NaN and (1, 1) as the two
    // cells with a gain. Mode 2 adds the two zero cells, and leaving that mode drops them again.
    m.getCell (0, 1)->setGain (0.0f);
    m.setMode (2);
    EXPECT_EQ (m.getActiveCells().size(), 4) << "mode 2 runs every cell";
    m.setMode (0);
    EXPECT_EQ (m.getActiveCells().size(), 2);
}

TEST (PinToPinMatrix, ShrinkingThenGrowingBringsTheOldGainsBack)
{
    PinToPinMatrix m;
    m.setSize (2, 2);
    m.getCell (0, 1)->setGain (0.5f);
    m.getCell (1, 0)->setGain (-2.0f);
    m.getCell (1, 1)->setGain (0.0f);

    m.setSize (1, 1);
    EXPECT_EQ (m.getActiveCells().size(), 1);
    EXPECT_EQ (m.getCell (0, 1), nullptr);

    m.setSize (2, 2);
    EXPECT_EQ (m.getCell (0, 1)->getGain(), 0.5f);
    EXPECT_EQ (m.getCell (1, 0)->getGain(), -2.0f);
    EXPECT_EQ (m.getCell (1, 1)->getGain(), 0.0f) << "an old cell keeps even a zero gain";
    // The gains are 1, 0.5, -2 and 0, and the cell at zero stays out of the active list.
    EXPECT_EQ (m.getActiveCells().size(), 3);

    m.setSize (0, 0);
    EXPECT_TRUE (m.getActiveCells().isEmpty());
}

TEST (PinToPinMatrix, PinsRoundTripBitForBit)
{
    PinToPinMatrix m;
    m.setSize (2, 2);
    // Values that a short decimal text would round, one of them tiny and negative. Index i runs
    // row by row: i = 2 is row 1, column 0.
    const float gains[4] = { 0.1f, -3.7e-20f, 1.0f / 3.0f, 123456.789f };

    for (int i = 0; i < 4; ++i)
        m.getCell (i / 2, i % 2)->setGain (gains[i]);

    auto xml = m.createXml();
    EXPECT_EQ (xml->getTagName(), "pins");
    EXPECT_EQ (xml->getAttributeName (0), "cols");
    EXPECT_EQ (xml->getAttributeName (1), "rows");
    // The number before the dot is the byte count: 4 cells of 4 bytes make 16.
    EXPECT_TRUE (xml->getFirstChildElement()->getText().startsWith ("16."));

    // Never given a size, so the 2 by 2 below comes from the element's attributes.
    PinToPinMatrix back;
    EXPECT_TRUE (back.readXml (*xml));
    ASSERT_EQ (back.getNumRows(), 2);
    ASSERT_EQ (back.getNumColumns(), 2);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (bitsOf (back.getCell (i / 2, i % 2)->getGain()), bitsOf (gains[i])) << i;

    EXPECT_EQ (back.getActiveCells().size(), 4);
}

TEST (PinToPinMatrix, DamagedPinsAreRefusedWithoutHugeBlocksAndKeepTheGainsTheyCannotHold)
{
    juce::MemoryBlock twoFloats (8, true);
    static_cast<float*> (twoFloats.getData())[0] = 0.5f;
    static_cast<float*> (twoFloats.getData())[1] = 0.75f;
    const auto twoEncoded = twoFloats.toBase64Encoding();                  // "8.xxx"
    // Claims 16 bytes, as a 2 by 2 grid needs, but carries the characters of 8. The size check
    // passes and the data ends after two gains.
    const auto shortText = "16." + twoEncoded.fromFirstOccurrenceOf (".", false, false);

    struct Case { const char* name; int rows, cols; juce::String text; bool accepted; int sizeRows, sizeCols; float g00, g01; };
    // The columns after the text are the expected answer, the size afterwards and the gains of (0,
    // 0) and (0, 1). A refused element can still change the size: -5 rows become 0. The huge
    // counts would need 40,000,000,000 bytes, more than 32 bits can count, and are cut to the
    // limits of 2 and 2.
    const Case cases[] = {
        { "size prefix -1",             2, 2, "-1.AAAA",            false, 2, 2, 1.0f, 0.0f },
        { "size prefix too large",      2, 2, "4294967295.AAAA",    false, 2, 2, 1.0f, 0.0f },
        { "size prefix differs",        2, 2, twoEncoded,           false, 2, 2, 1.0f, 0.0f },
        { "no dot",                     2, 2, "AAAA",               false, 2, 2, 1.0f, 0.0f },
        { "no text",                    2, 2, {},                   false, 2, 2, 1.0f, 0.0f },
        { "huge counts",                100000, 100000, "0.",       false, 2, 2, 1.0f, 0.0f },
        { "negative counts",            -5, 2, "0.",                false, 0, 2, 0.0f, 0.0f },
        { "short data",                 2, 2, shortText,            true,  2, 2, 0.5f, 0.75f },
    };

    for (const auto& c : cases)
    {
        PinToPinMatrix m;
        m.setSize (2, 2);
        // A value found neither in the fresh grid nor in the data, so finding it afterwards proves
        // that the cell was left alone.
        m.getCell (1, 1)->setGain (0.25f);

        auto e = pins (c.rows, c.cols, c.text);
        bool accepted = false;
        EXPECT_NO_THROW (accepted = m.readXml (*e, 2, 2)) << c.name;
        EXPECT_EQ (accepted, c.accepted) << c.name;
        EXPECT_EQ (m.getNumRows(), c.sizeRows) << c.name;
        EXPECT_EQ (m.getNumColumns(), c.sizeCols) << c.name;

        // With 0 rows there are no cells, and getCell would give a null pointer to read from.
        if (m.getNumRows() == 2)
        {
            EXPECT_EQ (m.getCell (0, 0)->getGain(), c.g00) << c.name;
            EXPECT_EQ (m.getCell (0, 1)->getGain(), c.g01) << c.name;
            EXPECT_EQ (m.getCell (1, 1)->getGain(), 0.25f) << c.name << ": cells beyond the data keep their gain";
        }
    }

    // counts beyond the ports are clamped; the gains still index the stored layout
    PinToPinMatrix wide;
    juce::MemoryBlock nine (9 * sizeof (float), true);
    for (int i = 0; i < 9; ++i)
        static_cast<float*> (nine.getData())[i] = (float) (i + 1);

    auto e = pins (3, 3, nine.toBase64Encoding());
    EXPECT_TRUE (wide.readXml (*e, 2, 1));
    ASSERT_EQ (wide.getNumRows(), 2);
    ASSERT_EQ (wide.getNumColumns(), 1);
    EXPECT_EQ (wide.getCell (0, 0)->getGain(), 1.0f);
    // The stored layout is three columns wide, so row 1, column 0 is index 1 * 3 + 0 = 3 and holds
    // 4. Counting with the clamped width of 1 would give index 1 and the gain 2.
    EXPECT_EQ (wide.getCell (1, 0)->getGain(), 4.0f);
}
