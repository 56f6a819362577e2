/*
 * Restores sound, damaged and odd plug-in states in child processes and checks that the plug-in
 * survives them. run() takes a sound state from an instance of its own, derives the cases from it
 * and a seed, and writes each into a folder as state.bin and case.txt; it then starts this same
 * executable once per folder. runCase() works through one such folder and prints "restoring" and
 * "restored", which run() watches for to tell a hang from a slow start. The children share the
 * data folders and the library, so run() checks those, and listings of the folders that must not
 * change, only after the last child has ended.
 */
#include "StateFuzz.h"
#include "Vst3HostSupport.h"
#include "ChildProgram.h"
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

using namespace vst3_host;

namespace state_fuzz
{
namespace
{
    /** A restore that takes longer than this is a hang. */
    constexpr int restoreLimitMs = 10000;

    /** Loading the plug-in and ending the child, on a loaded machine under a sanitizer. */
    constexpr int startLimitMs = 120000;

    /** The largest editor side a state may ask for. */
    constexpr int largestEditorSide = 4096;

    //==============================================================================
    // A hosted state's component part is the plug-in's binary XML followed by JUCE's trailer:
    // eight zero bytes, JUCE's private data, its size in eight bytes, and "JUCEPrivateData".
    constexpr size_t magicSize = 15;

    // The two halves of a component part, cut where the trailer starts, so that a case can damage
    // one and keep the other as it was.
    struct ComponentParts
    {
        juce::MemoryBlock plugin, trailer;

        juce::MemoryBlock joined() const
        {
            // Appends to a copy, so the parts can be joined again after one of them is changed.
            auto bytes = plugin;
            bytes.append (trailer.getData(), trailer.getSize());
            return bytes;
        }

        /** Where the size field starts within the trailer. */
        size_t sizeFieldOffset() const      { return trailer.getSize() - magicSize - 8; }
    };

    // Finds the start of the trailer by reading backwards from the end, since the size field
    // stands just before the closing name. On false the parts are left untouched.
    bool splitComponent (const juce::MemoryBlock& component, ComponentParts& parts)
    {
        const auto size = component.getSize();

        // The smallest trailer has no private data and takes 15 + 8 + 8 = 31 bytes. Checking this
        // first also keeps the unsigned subtractions below from wrapping round.
        if (size < magicSize + 16
             || std::memcmp (component.begin() + size - magicSize, "JUCEPrivateData", magicSize) != 0)
            return false;

        juce::uint64 privateSize = 0;
        // Copied bytewise because the field can start at an address that is not aligned for a
        // 64-bit read.
        std::memcpy (&privateSize, component.begin() + size - magicSize - 8, 8);

        // A stated size that leaves no room for the other 31 bytes is refused here, before it can
        // make trailerStart wrap.
        if (privateSize > size - magicSize - 16)
            return false;

        // With 1000 bytes and 100 of private data the trailer starts at 1000 - 15 - 8 - 100 - 8 =
        // 869 and is 131 bytes long. Its size field is then at 131 - 15 - 8 = 108, after the eight
        // zeros and the private data.
        const auto trailerStart = size - magicSize - 8 - (size_t) privateSize - 8;
        parts.plugin.replaceAll (component.getData(), trailerStart);
        parts.trailer.replaceAll (component.begin() + trailerStart, size - trailerStart);
        return true;
    }

    /** JUCE's binary form of a document's bytes (not always UTF-8), with the length it says
        it has. */
    juce::MemoryBlock binaryXml (const std::string& text, juce::int64 statedLength = -1, int magic = 0x21324356)
    {
        juce::MemoryOutputStream out;
        out.writeInt (magic);
        // A negative statedLength means the true length. The field has 32 bits, so a case gets a
        // negative length by asking for a large one: 0xffffffff is written as -1 and 0x80000000 as
        // the lowest int.
        out.writeInt ((int) (statedLength >= 0 ? statedLength : (juce::int64) text.size()));
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock binaryXml (const juce::XmlElement& e)
    {
        // Real elements go through JUCE's own writer, so the header and length are right and only
        // the content differs from the sound state.
        juce::MemoryBlock b;
        juce::AudioProcessor::copyXmlToBinary (e, b);
        return b;
    }

    /** JUCE's private data of a trailer: a tree written as JUCE writes it (type, property
        count, properties, child count), here with counts of the case's choosing. */
    juce::MemoryBlock privateTree (int propertyCount, int childCount, const juce::MemoryBlock& properties = {})
    {
        // The counts are written as given and nothing compares them with what follows. privateTree
        // (0, 0x7fffffff) promises that many children and ends right there.
        juce::MemoryOutputStream out;
        out.writeString ("JUCEPrivateData");
        out.writeCompressedInt (propertyCount);
        out.write (properties.getData(), properties.getSize());
        out.writeCompressedInt (childCount);
        return out.getMemoryBlock();
    }

    /** A trailer around the given private data, its size field saying what it is told. */
    juce::MemoryBlock trailerWith (const juce::MemoryBlock& privateData, juce::int64 statedSize)
    {
        // The parts come in the order in which splitComponent expects them. The trailer is well
        // formed when statedSize equals the real size of privateData.
        juce::MemoryOutputStream out;
        out.writeInt64 (0);
        out.write (privateData.getData(), privateData.getSize());
        out.writeInt64 (statedSize);
        out.write ("JUCEPrivateData", magicSize);
        return out.getMemoryBlock();
    }

    // Flips up to the given number of bits at or after the offset from. The places are drawn
    // independently, so two flips can hit the same bit and cancel each other.
    void flipBits (juce::MemoryBlock& b, juce::Random& random, int flips, size_t from = 0)
    {
        // Random::nextInt needs a range above zero, so a block with nothing after from is left
        // alone.
        if (b.getSize() <= from)
            return;

        for (int i = 0; i < flips; ++i)
        {
            const auto at = from + (size_t) random.nextInt ((int) (b.getSize() - from));
            b[at] = (char) (b[at] ^ (char) (1 << random.nextInt (8)));
        }
    }

    //==============================================================================
    struct Case
    {
        juce::String kind;
        // The whole state as the host hands it over, with the component part already wrapped in
        // it.
        juce::MemoryBlock hostState;
        bool sound = false;         // to be read back as it is
    };

    /** Everything below a folder (not following links): path, kind, size and time of each. */
    juce::StringArray listing (const juce::File& root)
    {
        namespace fs = std::filesystem;
        juce::StringArray lines;
        // With an error code the filesystem calls report instead of throwing. A root that does not
        // exist gives an empty list, which compares equal as long as the folder is still missing
        // later.
        std::error_code error;
        const fs::path base (root.getFullPathName().toStdString());

        for (fs::recursive_directory_iterator it (base, error), end; ! error && it != end; it.increment (error))
        {
            // The status of the link itself, not of its target: a link to /dev/zero or to the pipe
            // is listed by the path it holds and never opened.
            const auto status = it->symlink_status (error);
            auto line = juce::String (fs::relative (it->path(), base, error).string());

            if (fs::is_symlink (status))
                line << " -> " << fs::read_symlink (it->path(), error).string();
            else if (fs::is_regular_file (status))
                line << " " << (juce::int64) fs::file_size (it->path(), error)
                     << " " << (juce::int64) fs::last_write_time (it->path(), error).time_since_epoch().count();
            else
                line << " (" << (int) status.type() << ")";

            lines.add (line);
        }

        // Directories are walked in no fixed order, and run() compares two listings for equality.
        lines.sort (false);
        return lines;
    }

    /** The paths a restored state may name that are no library: each must be refused, and
        stay as it was. */
    juce::StringArray makeBait (const juce::File& bait)
    {
        // Everything made here lies in one folder that run() lists before and after the children.
        // The returned paths also name things that are not made, such as gone.db and
        // missing/new.db, so that creating them would show up as well.
        bait.createDirectory();
        bait.getChildFile ("folder.db").createDirectory();
        bait.getChildFile ("notes.txt").replaceWithText ("not a library\n");
        bait.getChildFile ("empty.db").replaceWithData (nullptr, 0);

        {
            // A file that starts as SQLite's files do and goes on as noise.
            juce::MemoryBlock noise (8192);
            // A fixed seed of its own, so the file is the same in each run whatever seed the cases
            // use.
            juce::Random (7).fillBitsRandomly (noise.getData(), noise.getSize());
            // Sixteen bytes are the 15 characters and the closing zero, which together form
            // SQLite's file header string.
            std::memcpy (noise.getData(), "SQLite format 3", 16);
            bait.getChildFile ("garbage.db").replaceWithData (noise.getData(), noise.getSize());
        }

        {
            // A valid SQLite database with a table of its own, so that opening it succeeds and
            // only its content can tell that it is not the library.
            sqlite3* db = nullptr;
            sqlite3_open (bait.getChildFile ("foreign.db").getFullPathName().toRawUTF8(), &db);
            sqlite3_exec (db, "CREATE TABLE other (x); INSERT INTO other VALUES (1);", nullptr, nullptr, nullptr);
            sqlite3_close (db);
        }

        // Opening a pipe for reading blocks until someone opens it for writing, and nobody does,
        // so code that opens it without looking at its kind would hang.
        mkfifo (bait.getChildFile ("pipe.db").getFullPathName().toRawUTF8(), 0600);
        // createSymbolicLink is called on the target and takes the link as its argument. In the
        // links below, gone.db is never made, so its link dangles, and link-loop.db points at
        // itself.
        bait.getChildFile ("folder.db").createSymbolicLink (bait.getChildFile ("link-to-folder.db"), true);
        bait.getChildFile ("notes.txt").createSymbolicLink (bait.getChildFile ("link-to-notes.db"), true);
        bait.getChildFile ("foreign.db").createSymbolicLink (bait.getChildFile ("link-to-foreign.db"), true);
        bait.getChildFile ("pipe.db").createSymbolicLink (bait.getChildFile ("link-to-pipe.db"), true);
        bait.getChildFile ("gone.db").createSymbolicLink (bait.getChildFile ("link-dangling.db"), true);
        juce::File ("/dev/zero").createSymbolicLink (bait.getChildFile ("link-to-zero.db"), true);
        bait.getChildFile ("link-loop.db").createSymbolicLink (bait.getChildFile ("link-loop.db"), true);

        juce::StringArray paths;

        for (auto name : { "folder.db", "notes.txt", "empty.db", "garbage.db", "foreign.db", "pipe.db",
                           "link-to-folder.db", "link-to-notes.db", "link-to-foreign.db", "link-to-pipe.db",
                           "link-dangling.db", "link-to-zero.db", "link-loop.db", "gone.db", "missing/new.db" })
            paths.add (bait.getChildFile (name).getFullPathName());

        // The relative paths are tried from the child's working folder, outside/cwd. Even
        // "../lib.db" then lands at outside/lib.db, which is still within the folder that run()
        // watches. The name of over 5000 characters is longer than common file systems allow.
        paths.addArray ({ "/dev/null", "/dev/zero", "/dev/urandom", "/proc/self/mem", "/", bait.getFullPathName(),
                          "lib.db", "./lib.db", "../lib.db", "Morv/Kestrelo/default.db", "~/lib.db", "",
                          bait.getFullPathName() + "/" + juce::String::repeatedString ("x", 5000) + ".db",
                          bait.getFullPathName() + "/new\nline.db" });
        return paths;
    }

    /** The cases, all made from the seed and the sound hosted state. */
    std::vector<Case> makeCases (const juce::MemoryBlock& sound, const juce::StringArray& badLibraries,
                                 juce::int64 seed, int randomCases)
    {
        std::vector<Case> cases;
        // One generator serves all the cases in a fixed order, so a seed gives the same cases
        // again for the same sound state and count. A draw added in the middle changes the random
        // choices after it.
        juce::Random random (seed);
        const auto component = componentOf (sound);
        ComponentParts parts;

        // Without a trailer to split there is nothing to derive cases from. The empty result then
        // fails run()'s check for more than 100 cases.
        if (! splitComponent (component, parts))
            return cases;

        const auto soundXml = juce::AudioProcessor::getXmlFromBinary (parts.plugin.getData(), (int) parts.plugin.getSize());

        if (soundXml == nullptr)
            return cases;

        // Puts the component bytes into an otherwise sound host state, so that the damage gets
        // past the host's own parsing and reaches the plug-in.
        auto add = [&] (const juce::String& kind, const juce::MemoryBlock& componentBytes, bool isSound = false)
        {
            cases.push_back ({ kind, hostStateWithComponent (sound, componentBytes), isSound });
        };

        auto withPlugin = [&] (const juce::MemoryBlock& pluginBytes)
        {
            ComponentParts p { pluginBytes, parts.trailer };
            return p.joined();
        };

        // Each edit works on a fresh copy of the sound document, so changes do not add up from one
        // case to the next. The trailer stays sound.
        auto edited = [&] (std::function<void (juce::XmlElement&)> edit)
        {
            juce::XmlElement copy (*soundXml);
            edit (copy);
            return withPlugin (binaryXml (copy));
        };

        // Sound states, read back as they are.
        add ("sound", component, true);
        // 640 x 900 lies within the 100 to 4096 that runCase accepts, so this size must come back
        // unchanged.
        add ("sound with another editor size", edited ([] (auto& e) { e.setAttribute ("guiw", 640); e.setAttribute ("guih", 900); }), true);
        add ("sound, switched off", edited ([] (auto& e) { e.setAttribute ("bypassed", "1"); }), true);

        // Cut anywhere, and within the trailer.
        for (int i = 0; i < randomCases / 6; ++i)
        {
            // Every second cut falls into the trailer, which is a small part of the whole when the
            // document is long.
            const auto inTrailer = i % 2 == 1;
            const auto size = component.getSize();
            // At least one byte is lost. With 1000 bytes and a trailer of 131, a cut in the
            // trailer leaves 869 to 999 bytes, and any other cut leaves 0 to 999.
            const auto cut = inTrailer ? size - 1 - (size_t) random.nextInt ((int) parts.trailer.getSize())
                                       : (size_t) random.nextInt ((int) size);
            add ("cut to " + juce::String ((juce::int64) cut) + " of " + juce::String ((juce::int64) size) + " bytes",
                 juce::MemoryBlock (component.getData(), cut));
        }

        // Bits flipped anywhere, and within the trailer.
        for (int i = 0; i < randomCases / 3; ++i)
        {
            auto bytes = component;
            const int flips = 1 + random.nextInt (6);
            flipBits (bytes, random, flips);
            add (juce::String (flips) + " bits flipped", bytes);
        }

        for (int i = 0; i < randomCases / 3; ++i)
        {
            auto bytes = component;
            const int flips = 1 + random.nextInt (3);
            // The trailer begins where the plug-in's part ends, so starting there leaves the XML
            // whole.
            flipBits (bytes, random, flips, parts.plugin.getSize());
            add (juce::String (flips) + " bits flipped in the trailer", bytes);
        }

        // The trailer's size field saying anything.
        const auto privateSize = (juce::int64) (parts.trailer.getSize() - magicSize - 16);
        const auto total = (juce::int64) component.getSize();

        // The values around total sit on the edges of the layout. Name and size field take 23
        // bytes, so total - 23 claims everything before them. With the eight zeros it is 31: total
        // - 31 is the largest size that still fits and leaves the plug-in an empty part, while
        // total - 32 leaves it one byte.
        for (juce::int64 stated : { (juce::int64) 0x7fffffff, (juce::int64) 0xffffffffLL, (juce::int64) -1, (juce::int64) -8,
                                    (juce::int64) -24, (juce::int64) 0x7fffffffffffffffLL, std::numeric_limits<juce::int64>::min(),
                                    total, total - 23, total - 24, total - 31, total - 32,
                                    privateSize + 1, privateSize - 1, (juce::int64) 0, (juce::int64) 1 })
        {
            auto p = parts;
            // Overwrites the eight bytes of the size field in place, so the length and everything
            // else stay as they were.
            p.trailer.copyFrom (&stated, (int) p.sizeFieldOffset(), 8);
            add ("trailer size " + juce::String (stated), p.joined());
        }

        // Only a trailer, or a trailer of its own that is sound in size but not in content.
        add ("only the trailer", parts.trailer);
        // The last 23 bytes are the size field and the name. The field still states the old size,
        // though the private data it counts is gone.
        add ("only the trailer's end", juce::MemoryBlock (parts.trailer.begin() + parts.trailer.getSize() - 23, 23));

        {
            // The entry with noise draws from the shared generator while the array is built, so
            // its place among the draws matters for repeating a seed.
            const struct { const char* kind; juce::MemoryBlock data; } trees[] = {
                { "private data with 2^30 properties", privateTree (0x70000000, 0) },
                { "private data with 2^31 children",   privateTree (0, 0x7fffffff) },
                { "private data with negative counts", privateTree (-5, -5) },
                { "private data of noise",             [&] { juce::MemoryBlock b (64); random.fillBitsRandomly (b.getData(), b.getSize()); return b; }() },
                { "private data of another name",      [] { juce::MemoryOutputStream o; o.writeString ("Other"); o.writeCompressedInt (0); o.writeCompressedInt (0); return o.getMemoryBlock(); }() },
            };

            for (auto& t : trees)
            {
                // The size field is honest here, so a reader that checks only the size goes on to
                // the content.
                ComponentParts p { parts.plugin, trailerWith (t.data, (juce::int64) t.data.getSize()) };
                add (t.kind, p.joined());
            }
        }

        // Documents that are no documents, or not the one they say.
        auto repeated = [] (const std::string& s, int times) { std::string r; while (--times >= 0) r += s; return r; };
        // The length given to one string keeps the zero byte inside it, where a plain literal
        // would stop. The two nested documents try the parser's depth: 2000 levels that are
        // closed, and 20000 that are not.
        const std::string texts[] = {
            "", "<", "<Kestrelo", "<Kestrelo guiw=\"500\">", "<Kestrelo><KEYMAPPINGS></Kestrelo>", "garbage",
            "<?xml version=\"1.0\"?>", "<a><b></a></b>", "<Kestrelo guiw=\"1\" guiw=\"2\"/>", "<Kestrelo>&unknown;</Kestrelo>",
            "<Kestrelo database=\"\xff\xfe\xc3\"/>", "<Kestrelo><![CDATA[ x ]]></Kestrelo>", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><x>&a;&a;</x>",
            "<Kestrelo/>", "<Other guiw=\"300\" guih=\"900\"/>", std::string ("<Kestrelo guiw=\"3\0\"/>", 20),
            "<Kestrelo>" + repeated ("<a>", 2000) + repeated ("</a>", 2000) + "</Kestrelo>",
            "<Kestrelo>" + repeated ("<a>", 20000) + "</Kestrelo>",
        };

        for (auto& text : texts)
        {
            // The label shows at most 40 bytes and puts "?" for those outside printable ASCII,
            // because some texts hold control characters or broken UTF-8.
            juce::String shown;

            for (size_t i = 0; i < juce::jmin ((size_t) 40, text.size()); ++i)
                shown << (text[i] >= ' ' && text[i] < 127 ? juce::String::charToString ((juce::juce_wchar) text[i]) : juce::String ("?"));

            add ("the document \"" + shown + "\"", withPlugin (binaryXml (text)));
        }

        const auto soundText = soundXml->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();

        // The text itself is sound; only the length in front of it is wrong, from a single byte to
        // twice its size and far beyond.
        for (juce::int64 stated : { (juce::int64) 0x7fffffff, (juce::int64) 0xffffffff, (juce::int64) 0x80000000,
                                    (juce::int64) soundText.size() * 2, (juce::int64) 1 })
            add ("a document saying it has " + juce::String (stated) + " bytes", withPlugin (binaryXml (soundText, stated)));

        // Length and text are right, and only the leading number differs from the one binaryXml
        // writes by default.
        add ("a document of another kind", withPlugin (binaryXml (soundText, -1, 0x12345678)));

        {
            juce::MemoryBlock noise (2000);
            random.fillBitsRandomly (noise.getData(), noise.getSize());
            add ("noise", noise);
            add ("noise then the trailer", withPlugin (noise));
            // Cutting to 8 bytes keeps the leading number and the length field, four bytes each.
            // The length still says 1 while 2000 bytes of noise follow.
            add ("JUCE's magic then noise", withPlugin ([&] { auto b = binaryXml (std::string ("x")); b.setSize (8); b.append (noise.getData(), noise.getSize()); return b; }()));
        }

        // Huge and odd values.
        const juce::String sizes[] = { "16384", "100000", "2147483647", "-1", "0", "1e9", "abc", "4097", "99999999999999999999" };

        // 4097 is one more than the largest side runCase accepts, and the last value does not fit
        // into 64 bits. Each is tried for both sides and for the width alone, as a check of one
        // side must not rely on the other.
        for (auto& s : sizes)
        {
            add ("an editor " + s + " wide and high", edited ([s] (auto& e) { e.setAttribute ("guiw", s); e.setAttribute ("guih", s); }));
            add ("an editor " + s + " wide", edited ([s] (auto& e) { e.setAttribute ("guiw", s); }));
        }

        add ("an attribute of 2 MB", edited ([] (auto& e) { e.setAttribute ("huge", juce::String::repeatedString ("x", 2 << 20)); }));
        add ("an instance id of 1 MB", edited ([] (auto& e) { e.setAttribute ("instanceid", juce::String::repeatedString ("f", 1 << 20)); }));
        add ("a database path of 1 MB", edited ([] (auto& e) { e.setAttribute ("database", "/" + juce::String::repeatedString ("d", 1 << 20)); }));
        add ("10000 attributes", edited ([] (auto& e) { for (int i = 0; i < 10000; ++i) e.setAttribute ("a" + juce::String (i), i); }));
        add ("10000 children", edited ([] (auto& e) { for (int i = 0; i < 10000; ++i) e.createNewChildElement ("parameter")->setAttribute ("name", "p" + juce::String (i)); }));
        add ("10000 key mappings", edited ([] (auto& e)
        {
            // When the sound state has no key mappings the edit changes nothing, and the case is
            // the sound document once more.
            if (auto* keys = e.getChildByName ("KEYMAPPINGS"))
            {
                keys->setAttribute ("basedOnDefaults", "0");

                // The commands have 10000 different ids, 0 to 270f in hex, but they all claim the
                // same key.
                for (int i = 0; i < 10000; ++i)
                {
                    auto* m = keys->createNewChildElement ("MAPPING");
                    m->setAttribute ("commandId", juce::String::toHexString (i));
                    m->setAttribute ("description", "x");
                    m->setAttribute ("key", "ctrl + N");
                }
            }
        }));

        const char* const oddValues[] = { "nan", "inf", "-1e308", "1e308", "", "-0", "abc" };

        for (auto name : { "rows", "cols", "tun", "vol", "listen", "random", "showHelp", "helpDelay" })
        {
            // Two draws for each name, which may turn out the same; with eight names this gives 16
            // cases.
            for (int n = 0; n < 2; ++n)
            {
                const auto* value = oddValues[random.nextInt ((int) std::size (oddValues))];
                add (juce::String ("parameter ") + name + " = \"" + value + "\"", edited ([name, value] (auto& e)
                {
                    // Sets whatever attributes the parameter has besides its name, so the case
                    // need not know what the value's attribute is called. A name the sound state
                    // lacks leaves the document unchanged.
                    for (auto* p : e.getChildWithTagNameIterator ("parameter"))
                        if (p->getStringAttribute ("name") == name)
                            for (int a = 0; a < p->getNumAttributes(); ++a)
                                if (p->getAttributeName (a) != "name")
                                    p->setAttribute (p->getAttributeName (a), value);
                }));
            }
        }

        // Databases that are none, or none of ours, or not where they say.
        for (auto& path : badLibraries)
            add ("the database \"" + path.substring (0, 60).replace ("\n", "\\n") + "\"",
                 edited ([path] (auto& e) { e.setAttribute ("database", path); }));

        // The host's own document damaged (the plug-in then gets what the host makes of it).
        for (int i = 0; i < juce::jmax (2, randomCases / 30); ++i)
        {
            // These go round add(), since the damage is meant for the host's wrapping too and not
            // just for the component part within it.
            auto bytes = sound;
            flipBits (bytes, random, 1 + random.nextInt (4));
            cases.push_back ({ "the host's document with bits flipped", bytes, false });

            // The cut can leave anything from 0 bytes to all but the last one.
            cases.push_back ({ "the host's document cut", juce::MemoryBlock (sound.getData(), (size_t) random.nextInt ((int) sound.getSize())), false });
        }

        return cases;
    }

    //==============================================================================
    struct Running
    {
        std::unique_ptr<testing_support::ChildProgram> program;
        // The position in the list of cases, which also names the case's folder.
        size_t index = 0;
        // Both in milliseconds of JUCE's counter. restoringAt stays 0 until the child's
        // "restoring" line has been seen.
        juce::uint32 startedAt = 0, restoringAt = 0;
    };

    juce::File caseFolderFor (const juce::File& folder, size_t index)
    {
        // Case 7 gets cases/0007, so the folders sort in the order of the cases.
        return folder.getChildFile ("cases").getChildFile (juce::String ((int) index).paddedLeft ('0', 4));
    }
}

//==============================================================================
int run (const juce::File& bundle, const juce::File& folder, juce::int64 seed, int randomCases, int childrenAtOnce)
{
    const auto startedAt = juce::Time::getMillisecondCounter();
    const auto outside = folder.getChildFile ("outside");
    const auto user = folder.getChildFile ("user");
    const auto common = folder.getChildFile ("common");

    // Left-overs of an earlier run would otherwise count as part of the first listing. The common
    // folder is not emptied, only compared.
    folder.getChildFile ("cases").deleteRecursively();
    outside.deleteRecursively();
    user.deleteRecursively();

    // This process's instance uses the same data folders as the children.
    setenv ("MORV_USER_DATA_DIR", user.getFullPathName().toRawUTF8(), 1);
    setenv ("MORV_COMMON_DATA_DIR", common.getFullPathName().toRawUTF8(), 1);

    // The sound state, and the library it names, from an instance of the test's own.
    juce::MemoryBlock sound;
    std::unique_ptr<juce::PluginDescription> description;
    {
        // The environment must be set before this point, as the instance made here is to use the
        // test's data folders. The block ends the instance before any child starts; only the state
        // and the description outlive it.
        Host host (bundle);
        auto p = host.create (44100.0, 256);
        check (p != nullptr, "an instance is made");

        if (p == nullptr)
            return failures;

        prepare (*p, 44100.0, 256);
        sound = stateOf (*p);
        description = std::make_unique<juce::PluginDescription> (*host.types[0]);
    }

    const auto library = defaultLibrary();
    check (pluginXmlOf (sound) != nullptr && library.existsAsFile(), "the sound state names the library " + library.getFullPathName());

    // The children build their host from this file and not from the bundle. It lies in the cases
    // folder, so it goes when that is deleted.
    const auto descriptionFile = folder.getChildFile ("cases/plugin.xml");
    descriptionFile.getParentDirectory().createDirectory();
    check (description->createXml()->writeTo (descriptionFile), "the plug-in's description is kept for the children");

    // Outside the data folders: the children's home and working folders, and the bait.
    const auto home = outside.getChildFile ("home"), cwd = outside.getChildFile ("cwd");
    home.createDirectory();
    cwd.createDirectory();
    const auto badLibraries = makeBait (outside.getChildFile ("bait"));
    // Taken after the home, the working folder and the bait are made and before the first child
    // runs, so any difference later comes from the run itself.
    const auto outsideBefore = listing (outside);
    const auto commonBefore = listing (common);

    const auto cases = makeCases (sound, badLibraries, seed, randomCases);
    // Also catches the empty list that makeCases returns when the sound state cannot be taken
    // apart.
    check (cases.size() > 100, "the seed " + juce::String (seed) + " makes " + juce::String ((int) cases.size()) + " cases");

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto caseFolder = caseFolderFor (folder, i);
        caseFolder.createDirectory();
        caseFolder.getChildFile ("state.bin").replaceWithData (cases[i].hostState.getData(), cases[i].hostState.getSize());
        juce::StringArray lines;
        // runCase reads case.txt line by line, so a line break within a value would cut it short.
        lines.add ("kind=" + cases[i].kind.replace ("\n", " "));
        lines.add ("sound=" + juce::String (cases[i].sound ? 1 : 0));
        lines.add ("plugin=" + descriptionFile.getFullPathName());
        lines.add ("library=" + library.getFullPathName());
        lines.add ("cwd=" + cwd.getFullPathName());
        caseFolder.getChildFile ("case.txt").replaceWithText (lines.joinIntoString ("\n"));
    }

    // The children, a few at a time.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    // Home and configuration point into the outside folder, so anything a child writes there
    // appears in the final listing.
    const std::map<juce::String, juce::String> environment {
        { "MORV_USER_DATA_DIR", user.getFullPathName() },
        { "MORV_COMMON_DATA_DIR", common.getFullPathName() },
        { "HOME", home.getFullPathName() },
        { "XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName() },
        // As a host without a display runs it.
        { "DISPLAY", "" },
    };

    std::vector<Running> running;
    size_t next = 0;
    int crashes = 0, hangs = 0, failedCases = 0, slowest = 0;

    auto report = [&] (const Running& r, const juce::String& what)
    {
        std::printf ("FAILED case %d (%s): %s\n%s\n", (int) r.index, cases[r.index].kind.toRawUTF8(), what.toRawUTF8(),
                     r.program->getOutput().trimEnd().toRawUTF8());
        std::fflush (stdout);
    };

    // Runs until every case has been started and the last child is gone.
    while (next < cases.size() || ! running.empty())
    {
        // Fills up to childrenAtOnce, which must be at least 1: with 0 nothing would start and the
        // outer loop would not end.
        while (running.size() < (size_t) childrenAtOnce && next < cases.size())
        {
            Running r;
            r.program = std::make_unique<testing_support::ChildProgram>();
            r.index = next++;
            r.startedAt = juce::Time::getMillisecondCounter();

            if (! r.program->start ({ self.getFullPathName(), bundle.getFullPathName(), "fuzzcase",
                                      caseFolderFor (folder, r.index).getFullPathName() }, environment))
            {
                // A child that does not start is counted as a failed case and never enters the
                // running list; the loop goes on with the next one.
                report (r, "the child does not start");
                ++failedCases;
                continue;
            }

            running.push_back (std::move (r));
        }

        for (auto it = running.begin(); it != running.end();)
        {
            auto& r = *it;
            const auto now = juce::Time::getMillisecondCounter();
            // No line matches and the time is 0, so this does not wait for anything in particular.
            // It is called so that getLines() below has what the child has printed so far.
            r.program->waitForLine ([] (const juce::String&) { return false; }, 0);

            if (r.restoringAt == 0 && r.program->getLines().contains ("restoring"))
                r.restoringAt = now;

            bool restored = false;

            // The line goes on with the time taken, as in "restored in 12 ms", so only its start
            // is compared.
            for (auto& line : r.program->getLines())
                restored = restored || line.startsWith ("restored");

            int code = 0;
            bool done = false;

            if (r.program->waitForExit (0, code))
            {
                done = true;

                // Codes from 128 up are read as 128 plus a signal number: 139 is reported as
                // signal 11. Smaller codes other than 0 count as failed checks.
                if (code >= 128)
                {
                    report (r, "the child died of signal " + juce::String (code - 128));
                    ++crashes;
                }
                else if (code != 0)
                {
                    report (r, "failed checks (exit code " + juce::String (code) + ")");
                    ++failedCases;
                }

                if (r.restoringAt != 0)
                    slowest = juce::jmax (slowest, (int) (now - r.restoringAt));
            }
            else if ((r.restoringAt != 0 && ! restored && now - r.restoringAt > (juce::uint32) restoreLimitMs)
                      || now - r.startedAt > (juce::uint32) (startLimitMs + restoreLimitMs))
            {
                // Two limits lead here: 10 s from "restoring" without a "restored", or 130 s since
                // the start whatever was printed. The second covers a child stuck while loading,
                // or in its checks after the restore. The differences are unsigned, so they stay
                // right when the millisecond counter wraps.
                r.program->stop();
                report (r, "no answer within the time limit: a hang");
                ++hangs;
                done = true;
            }

            // Erasing moves the later entries down and gives the next one, so r must not be used
            // after this line.
            it = done ? running.erase (it) : it + 1;
        }

        // The children are polled, and the pause keeps this loop from taking a processor that they
        // need.
        juce::Thread::sleep (5);
    }

    const auto seconds = (double) (juce::Time::getMillisecondCounter() - startedAt) / 1000.0;
    std::printf ("state fuzz: %d cases, %d crashes, %d hangs, %d with failed checks, in %.1f s (seed %lld, %d at once)\n",
                 (int) cases.size(), crashes, hangs, failedCases, seconds, (long long) seed, childrenAtOnce);

    check (crashes == 0, "no damaged state crashes the plug-in");
    check (hangs == 0, "no damaged state hangs it (each restore within " + juce::String (restoreLimitMs / 1000) + " s)");
    check (failedCases == 0, "after each the instance works and its state is sound");

    const auto outsideAfter = listing (outside);
    juce::StringArray changed;

    // Compares both ways. A line holds a file's size and time, so a changed file appears twice: if
    // notes.txt grew from 14 to 20 bytes, the line with 20 is new and the one with 14 is listed as
    // gone.
    for (auto& line : outsideAfter)
        if (! outsideBefore.contains (line))
            changed.add (line);

    for (auto& line : outsideBefore)
        if (! outsideAfter.contains (line))
            changed.add ("gone: " + line);

    check (changed.isEmpty(), "nothing is written outside the data folders (home, working folder, the named files): "
                                + changed.joinIntoString (", "));
    check (listing (common) == commonBefore, "nothing is written in the common data folder");
    // All the children worked with this one library, so damage done by any of them is still
    // visible here.
    check (countRows (library, "tags") == 30, "the library is whole (" + juce::String (countRows (library, "tags")) + " tags)");

    // The cases stay for a look when something failed.
    if (failures == 0)
        folder.getChildFile ("cases").deleteRecursively();

    return failures;
}

//==============================================================================
int runCase (const juce::File& caseFolder)
{
    juce::StringPairArray info;

    // Splits at the first "=" only, so values may contain more of them: kind=parameter rows =
    // "nan" gives the key kind and keeps the rest whole.
    for (auto& line : juce::StringArray::fromLines (caseFolder.getChildFile ("case.txt").loadFileAsString()))
        info.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

    // A relative database path must resolve into the working folder, which is watched.
    if (chdir (info["cwd"].toRawUTF8()) != 0)
        return -1;

    juce::PluginDescription description;
    const auto descriptionXml = juce::parseXML (juce::File (info["plugin"]));

    // Set-up that fails returns -1, which cannot be mistaken for a count of failed checks.
    if (descriptionXml == nullptr || ! description.loadFromXml (*descriptionXml))
        return -1;

    Host host (description);
    auto p = host.create (44100.0, 256);

    if (p == nullptr || ! prepare (*p, 44100.0, 256))
        return -1;

    // Taken before the case's state goes in, as the reference for the last checks.
    const auto own = stateOf (*p);
    const auto ownXml = pluginXmlOf (own);
    juce::MemoryBlock input;
    caseFolder.getChildFile ("state.bin").loadFileAsData (input);

    // Runs four blocks of stereo noise and tells whether all the samples that came out are finite.
    // A single NaN or infinity makes it false, and the remaining blocks still run.
    auto processes = [&p]
    {
        bool finite = true;
        juce::MidiBuffer midi;

        for (int block = 0; block < 4; ++block)
        {
            auto buffer = noise (2, 256, block);
            p->processBlock (buffer, midi);

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    finite = finite && std::isfinite (buffer.getSample (c, i));
        }

        return finite;
    };

    std::printf ("restoring\n");
    // Output to a pipe is buffered, so without the flush run() might see this line only when the
    // child ends, and the 10 s limit would not apply to a hanging restore.
    std::fflush (stdout);
    const auto before = juce::Time::getMillisecondCounter();
    p->setStateInformation (input.getData(), (int) input.getSize());
    // Processing and saving come before "restored" is printed, so a hang in either of them falls
    // under the restore's time limit too.
    const bool finite = processes();
    const auto after = stateOf (*p);
    std::printf ("restored in %d ms\n", (int) (juce::Time::getMillisecondCounter() - before));
    std::fflush (stdout);

    check (finite, "the instance processes, and only finite samples");

    const auto afterXml = pluginXmlOf (after);
    check (afterXml != nullptr, "the instance saves its state");

    if (afterXml != nullptr)
    {
        // A missing or unreadable number counts as 0 and fails the range check, so the instance
        // has to save a size of its own even if the case gave none.
        const auto w = afterXml->getIntAttribute ("guiw"), h = afterXml->getIntAttribute ("guih");
        check (w >= 100 && w <= largestEditorSide && h >= 100 && h <= largestEditorSide,
               "the editor size stays sane (" + juce::String (w) + " x " + juce::String (h) + ")");
        // Holds for every case: whatever database the state named, the instance must still save
        // the library that run() noted.
        check (afterXml->getStringAttribute ("database") == info["library"],
               "the library stays (" + afterXml->getStringAttribute ("database").substring (0, 200) + ")");

        // Only states marked as sound must come back as they were; for the others the checks above
        // are enough. The false makes the order of attributes count as well.
        if (info["sound"] == "1")
        {
            auto inputXml = pluginXmlOf (input);
            check (inputXml != nullptr && afterXml->isEquivalentTo (inputXml.get(), false), "a sound state is read back the same");
        }
    }

    // The instance keeps working: its own state is taken again and read back the same.
    p->setStateInformation (own.getData(), (int) own.getSize());
    auto again = pluginXmlOf (stateOf (*p));
    // If the case's state had left something behind that its own state does not replace, the two
    // documents would differ here.
    check (ownXml != nullptr && again != nullptr && again->isEquivalentTo (ownXml.get(), false),
           "its own state is taken again afterwards");
    check (processes(), "and it processes");

    // The instance is destroyed before the count is read, so a failure recorded while it goes is
    // still returned.
    p.reset();
    return failures;
}
}
