/*
 * Checks the icon sheet at three levels: the paths read from the sheet's text, the drawable made
 * from one sprite, and the rendered images that the shared icon instance caches. The tests that
 * walk over the icons take the names from one list, which is itself compared with the sheet. Tests
 * that count parsed paths or log messages build a sheet of their own, so that earlier lookups
 * cannot change their numbers. Image tests use the shared instance, whose cache outlives a test,
 * so the one that counts cached images clears it first.
 */
#include "TestSupport.h"
#include "SVGIcon.h"
#include "TarrowLook.h"
#include "IconButton.h"

namespace
{
    /** Every icon name the program asks the sheet for ("start" is the help row's icon for a
        parameter without one of its own). */
    const juce::StringArray& namesInUse()
    {
        // A new icon on the sheet needs an entry here too, because the first test compares the
        // number of names as well. Keep the entries unique: a repeated name would spoil that
        // count.
        static const juce::StringArray names {
            "close", "checked", "empty", "semiChecked", "leftComic", "rightComic", "x", "delete",
            "refresh", "add", "eye", "gear", "play", "power", "help", "solo", "snapshot", "load",
            "save", "left", "right", "logo", "user", "subChain", "clear2", "top", "bottom",
            "duplicate", "star", "listen", "random", "starFilter", "zero", "volume", "note",
            "lock", "jack", "aiff", "wav", "flac", "win", "ogg", "tag", "start"
        };
        return names;
    }

    // Counts the pixels that are more than half opaque (alpha 129 to 255), whatever their colour.
    // Faint pixels along a smoothed edge do not count.
    int countInked (const juce::Image& image)
    {
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

        return n;
    }

    juce::File testOutput (const juce::String& name)
    {
        auto folder = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output");
        folder.createDirectory();
        return folder.getChildFile (name);
    }
}

TEST (IconSheet, HoldsEveryIconTheProgramUses)
{
    SVGSprites sheet (SVGIcon::getSheetText());
    const auto onSheet = sheet.getSpriteNames();

    for (auto& name : namesInUse())
        EXPECT_TRUE (onSheet.contains (name)) << name;

    // The loop shows that no listed name is missing; with unique names, equal counts then show
    // that the sheet has no sprite beyond the list.
    EXPECT_EQ (onSheet.size(), namesInUse().size()) << onSheet.joinIntoString (" ");
}

TEST (IconSheet, EveryIconDrawsALegibleShapeAt24Pixels)
{
    auto* sheet = SVGIcon::getInstance();

    for (auto& name : namesInUse())
    {
        const auto image = sheet->getIconImage (name, 24, juce::Colours::white);
        ASSERT_TRUE (image.isValid()) << name;

        // Ink covers a real part of the square but not all of it (an outline, not a blot),
        // and the shape is centred in its 24 x 24 cell with a margin on every side.
        const int inked = countInked (image);
        EXPECT_GT (inked, 24) << name;
        EXPECT_LT (inked, 24 * 24 * 3 / 4) << name;

        // The fit keeps the proportions, so both sides reach 24 only when the path's own bounds
        // are square: 20 x 10 would become 24 x 12. Path bounds also count points that leave no
        // ink, which is how a full-size box and the clear edges checked below can hold together.
        const auto bounds = sheet->getSpritePath (name).getBoundsTransformed (
            sheet->getSpritePath (name).getTransformToScaleToFit (0, 0, 24, 24, true, juce::Justification::centred));
        EXPECT_NEAR (bounds.getWidth(), 24.0f, 0.01f) << name;
        EXPECT_NEAR (bounds.getHeight(), 24.0f, 0.01f) << name;

        for (int i = 0; i < 24; ++i)
        {
            EXPECT_LT (image.getPixelAt (i, 0).getAlpha(), 40) << name << " touches the top edge";
            EXPECT_LT (image.getPixelAt (i, 23).getAlpha(), 40) << name << " touches the bottom edge";
            EXPECT_LT (image.getPixelAt (0, i).getAlpha(), 40) << name << " touches the left edge";
            EXPECT_LT (image.getPixelAt (23, i).getAlpha(), 40) << name << " touches the right edge";
        }
    }
}

TEST (IconSheet, IconsDifferFromEachOther)
{
    auto* sheet = SVGIcon::getInstance();
    std::vector<juce::Image> images;

    for (auto& name : namesInUse())
        images.push_back (sheet->getIconImage (name, 24, juce::Colours::white));

    for (size_t a = 0; a < images.size(); ++a)
        for (size_t b = a + 1; b < images.size(); ++b)
        {
            int different = 0;

            // Only alpha is compared, as all images are white. A pixel counts when the two differ
            // by more than 128, as 200 against 30 does; slight differences in smoothing do not
            // make two icons distinct.
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    different += std::abs (images[a].getPixelAt (x, y).getAlpha() - images[b].getPixelAt (x, y).getAlpha()) > 128;

            EXPECT_GT (different, 8) << namesInUse()[(int) a] << " and " << namesInUse()[(int) b] << " look alike";
        }
}

TEST (IconSheet, AnUnknownNameDrawsNothingAndCachesNothing)
{
    SVGSprites sheet (SVGIcon::getSheetText());

    // Asked twice, since a miss that stored an empty path would show up in the count of cached
    // paths below.
    EXPECT_TRUE (sheet.getSpritePath ("begin").isEmpty());
    EXPECT_TRUE (sheet.getSpritePath ("begin").isEmpty());
    EXPECT_TRUE (sheet.getSpritePath ("Star").isEmpty());      // names are case-sensitive
    EXPECT_EQ (sheet.getNumCachedPaths(), 0);
    EXPECT_EQ (createSpriteDrawable (&sheet, "begin", 24.0f, juce::Colours::white), nullptr);
    EXPECT_EQ (createSpriteDrawable (&sheet, {}, 24.0f, juce::Colours::white), nullptr);
    EXPECT_EQ (createSpriteDrawable (nullptr, "star", 24.0f, juce::Colours::white), nullptr);

    auto* icons = SVGIcon::getInstance();
    EXPECT_FALSE (icons->getIconImage ("begin", 24, juce::Colours::white).isValid());

    juce::Image canvas (juce::Image::ARGB, 30, 30, true);
    juce::Graphics g (canvas);
    icons->drawIcon (g, "begin", { 0, 0, 30, 30 }, juce::Colours::white);
    EXPECT_EQ (countInked (canvas), 0);
}

TEST (IconSheet, AMissingNameIsReportedOnceInTheLog)
{
    struct Capture : juce::Logger
    {
        void logMessage (const juce::String& message) override   { messages.add (message); }
        juce::StringArray messages;
    } capture;

    // JUCE keeps only a pointer to the logger and does not own it, so it is taken out again below
    // before capture goes out of scope.
    juce::Logger::setCurrentLogger (&capture);
    {
        // A new sheet has not been asked for "begin" yet, so its first miss is still to be
        // reported.
        SVGSprites sheet (SVGIcon::getSheetText());
        for (int i = 0; i < 3; ++i)
            sheet.getSpritePath ("begin");
        sheet.getSpritePath ("star");
        sheet.getSpritePath ("nothing");
    }
    juce::Logger::setCurrentLogger (nullptr);

    ASSERT_EQ (capture.messages.size(), 2) << capture.messages.joinIntoString ("\n");
    EXPECT_TRUE (capture.messages[0].contains ("\"begin\""));
    EXPECT_TRUE (capture.messages[1].contains ("\"nothing\""));
}

TEST (IconSheet, APathIsParsedOnceAndCopiedFromTheCache)
{
    SVGSprites sheet (SVGIcon::getSheetText());
    const auto first = sheet.getSpritePath ("gear");
    EXPECT_FALSE (first.isEmpty());
    EXPECT_EQ (sheet.getNumCachedPaths(), 1);

    const auto second = sheet.getSpritePath ("gear");
    EXPECT_EQ (sheet.getNumCachedPaths(), 1);
    EXPECT_EQ (first.toString(), second.toString());

    sheet.getSpritePath ("star");
    EXPECT_EQ (sheet.getNumCachedPaths(), 2);
}

TEST (IconSheet, ADamagedSheetDrawsNothing)
{
    // The third text has a readable path, but directly under the svg element instead of in a
    // group; were it found, its bounds would be 1 x 1 and the test would fail. The fourth has the
    // group but unusable path data.
    for (auto text : { "", "not xml at all", "<svg><path id=\"star\" d=\"M0 0L1 1Z\"/></svg>",
                       "<svg><g><path id=\"star\" d=\"garbage 1 2 Q\"/></g></svg>" })
    {
        SVGSprites sheet (text);
        // Empty bounds are asked for rather than an empty path, because they also cover a path
        // that has points but no area.
        EXPECT_TRUE (sheet.getSpritePath ("star").getBounds().isEmpty()) << text;
    }
}

TEST (IconSheet, ASpriteDrawableFitsTheSquareCentred)
{
    SVGSprites sheet (SVGIcon::getSheetText());

    for (float size : { 24.0f, 13.0f, 100.0f })
    {
        auto drawable = createSpriteDrawable (&sheet, "play", size, juce::Colours::red);
        ASSERT_NE (drawable, nullptr);
        const auto box = drawable->getDrawableBounds().transformedBy (drawable->getTransform());
        EXPECT_NEAR (box.getX(), 0.0f, 0.01f);
        EXPECT_NEAR (box.getY(), 0.0f, 0.01f);
        EXPECT_NEAR (box.getWidth(), size, 0.01f);
        EXPECT_NEAR (box.getHeight(), size, 0.01f);

        juce::Image canvas (juce::Image::ARGB, (int) size, (int) size, true);
        juce::Graphics g (canvas);
        drawable->draw (g, 1.0f);
        const auto centre = canvas.getPixelAt ((int) size / 2, (int) size / 2);
        EXPECT_EQ (centre.getRed(), 255);
        EXPECT_EQ (centre.getGreen(), 0);
        EXPECT_GT (centre.getAlpha(), 200);
    }
}

TEST (IconSheet, TheImageCacheReturnsTheSameImagePerNameSizeAndColour)
{
    auto* icons = SVGIcon::getInstance();
    // Other tests may have filled the shared cache already; from empty, the counts of 1 and 4
    // below are exact.
    icons->clearImageCache();

    const auto a = icons->getIconImage ("eye", 24, juce::Colours::white);
    const auto b = icons->getIconImage ("eye", 24, juce::Colours::white);
    // Equal pointers mean the same pixel data, not just the same look. While a is held its data
    // cannot be freed, so the images compared with it below cannot turn up at its old address.
    EXPECT_EQ (a.getPixelData(), b.getPixelData());
    EXPECT_EQ (icons->getNumCachedImages(), 1);

    // Each request changes one part of the key (size, colour, name) against the first, so each
    // adds one image: 1 + 3 = 4.
    EXPECT_NE (icons->getIconImage ("eye", 48, juce::Colours::white).getPixelData(), a.getPixelData());
    EXPECT_NE (icons->getIconImage ("eye", 24, juce::Colours::red).getPixelData(), a.getPixelData());
    EXPECT_NE (icons->getIconImage ("gear", 24, juce::Colours::white).getPixelData(), a.getPixelData());
    EXPECT_EQ (icons->getNumCachedImages(), 4);

    const auto red = icons->getIconImage ("eye", 24, juce::Colours::red);
    const auto centre = red.getPixelAt (12, 12);
    EXPECT_EQ (centre.getRed(), 255);
    EXPECT_EQ (centre.getBlue(), 0);

    // Replacing an icon's drawing renders it anew.
    juce::Path square;
    square.addRectangle (0, 0, 10, 10);
    icons->setSpritePath ("test-square", square);
    const auto before = icons->getIconImage ("test-square", 24, juce::Colours::white);
    EXPECT_EQ (countInked (before), 24 * 24);
    juce::Path bar;
    // Fitted with its proportions kept, the bar is 24 x 2.4 pixels. If the path were replaced but
    // the cached image kept, the count would still be the square's 576.
    bar.addRectangle (0, 0, 10, 1);
    icons->setSpritePath ("test-square", bar);
    EXPECT_LT (countInked (icons->getIconImage ("test-square", 24, juce::Colours::white)), 24 * 24);
}

TEST (IconSheet, DrawIconPaintsTheCachedImageCentredAtThePhysicalScale)
{
    auto* icons = SVGIcon::getInstance();
    // A 24-pixel image is cached before the drawing, so an icon enlarged from it instead of
    // rendered at 30 would differ from the expected pixels.
    const auto image = icons->getIconImage ("star", 24, juce::Colours::white);

    juce::Image canvas (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (canvas);
        g.setColour (juce::Colours::white.withAlpha (0.1f));   // the caller's colour does not fade it
        icons->drawIcon (g, "star", { 0, 0, 40, 30 }, juce::Colours::white);
    }

    // A 30-pixel square centred in 40 x 30: the same drawing as the cached 30-pixel image.
    const auto expected = icons->getIconImage ("star", 30, juce::Colours::white);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // The margin is (40 - 30) / 2 = 5 on each side: canvas column 5 is compared with image
            // column 0, column 34 with 29, and the columns outside must stay clear.
            const int alpha = x >= 5 && x < 35 ? expected.getPixelAt (x - 5, y).getAlpha() : 0;
            ASSERT_EQ (canvas.getPixelAt (x, y).getAlpha(), alpha) << x << "," << y;
        }

    // At twice the scale the icon is rendered at 48 pixels for a 24-unit square.
    juce::Image big (juce::Image::ARGB, 48, 48, true);
    {
        juce::Graphics g (big);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        icons->drawIcon (g, "star", { 0, 0, 24, 24 }, juce::Colours::white);
    }
    const auto sharp = icons->getIconImage ("star", 48, juce::Colours::white);
    EXPECT_EQ (big.getPixelAt (24, 24), sharp.getPixelAt (24, 24));
    EXPECT_EQ (countInked (big), countInked (sharp));
    EXPECT_TRUE (image.isValid());
}

TEST (IconSheet, ContactSheet)
{
    // Every icon as the program shows it: in an icon button at 24, toggled on, disabled, and
    // large. Written to the build's test-output folder for a person to look at.
    auto* look = TarrowLook::getInstance();
    const int columns = 8, cellW = 150, cellH = 64;
    // Rounds up so that a partly filled row is kept: 44 names give 51 / 8 = 6 rows.
    const int rows = (namesInUse().size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * cellW, rows * cellH, true);
    juce::Graphics g (sheet);
    g.fillAll (look->darkColour);

    for (int i = 0; i < namesInUse().size(); ++i)
    {
        const auto& name = namesInUse()[i];
        const int x = (i % columns) * cellW, y = (i / columns) * cellH;

        for (int state = 0; state < 3; ++state)
        {
            IconButton button (name);
            button.setBounds (0, 0, 24, 24);
            if (state == 1) { button.setToggleState (true, juce::dontSendNotification); }
            if (state == 2) { button.setEnabled (false); }
            g.drawImageAt (button.createComponentSnapshot (button.getLocalBounds()), x + 4 + state * 28, y + 4);
        }

        SVGIcon::getInstance()->drawIcon (g, name, { (float) x + 90, (float) y + 4, 48, 48 }, look->whiteColour);
        g.setColour (look->dimWhiteColour);
        g.setFont (look->getScaledFont (14));
        g.drawText (name, x + 4, y + 32, 84, 20, juce::Justification::centredLeft);
    }

    // The buttons' own pixels, four times enlarged, to judge them at their real size.
    juce::Image pixels (juce::Image::ARGB, columns * 28 * 4, rows * 28 * 4, true);
    {
        juce::Graphics p (pixels);
        p.fillAll (look->darkColour);
        // Low quality takes the nearest source pixel without blending, so each one becomes a crisp
        // 4 x 4 block.
        p.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

        for (int i = 0; i < namesInUse().size(); ++i)
        {
            const int x = (i % columns) * cellW, y = (i / columns) * cellH;
            // Copies only the first, plain button of each cell: 24 x 24 becomes 96 x 96, and with
            // 8 on each side fills the 112-pixel step.
            p.drawImage (sheet, (i % columns) * 112 + 8, (i / columns) * 112 + 8, 96, 96, x + 4, y + 4, 24, 24);
        }
    }

    for (auto [name, image] : { std::pair { "icon-sheet.png", sheet }, std::pair { "icon-buttons-x4.png", pixels } })
    {
        const auto file = testOutput (name);
        // A JUCE file stream opens an existing file at its end, so an old picture would stay in
        // front of the new one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
