// A small VST3 host: loads the built Kestrelo.vst3 the way a host does and checks what a host
// sees of it. Each check group is one command (see usage), run as a test of its own.

#include "Vst3HostSupport.h"
#include "XServerInput.h"
#include "ProgramDriver.h"
#include "SampleFolder.h"
#include "StateFuzz.h"
#include <sqlite3.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace vst3_host
{
    // Shared by the whole run: check() adds to it and main prints it and turns any value above 0
    // into exit code 1. It is a plain int, so check() belongs on one thread.
    int failures = 0;

    // Records a result and goes on, it does not stop the command. Code that uses the thing just
    // checked therefore needs a test of its own, as the null tests after many checks show.
    void check (bool ok, const juce::String& what)
    {
        std::printf ("%s %s\n", ok ? "  ok  " : "FAILED", what.toRawUTF8());
        // Output to a pipe or file is buffered. Flushing after each line keeps the results so far
        // even if the plug-in then brings the process down.
        std::fflush (stdout);

        if (! ok)
            ++failures;
    }

    // Runs the host's message loop for about ms milliseconds. Passing true makes the dispatch call
    // return at once on an empty queue, and the 1 ms sleep then keeps the loop from spinning. A
    // message that takes long to handle makes the wait longer than asked.
    void pumpMessages (int ms)
    {
        auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // Posts a marker message and dispatches until the marker has run. Messages leave the queue in
    // the order they were posted, so those posted before the marker have run by then too. After 2
    // seconds it gives up and returns without telling the caller.
    void runPostedMessages()
    {
        // The lambda holds its own share of the flag. If the wait times out and the marker runs
        // later, it still writes to living memory and not to a dead stack variable.
        auto done = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([done] { *done = true; });
        const auto end = juce::Time::getMillisecondCounter() + 2000;

        while (! *done && juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // Asks for stereo in and out first, as a refused layout leaves nothing worth preparing. On
    // false the instance has not been prepared, so no processBlock may follow.
    bool prepare (juce::AudioPluginInstance& p, double rate, int block)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());

        if (! p.setBusesLayout (layout))
            return false;

        // Stores the values that getSampleRate() and getBlockSize() return, so they are already
        // right while prepareToPlay runs.
        p.setRateAndBufferSizeDetails (rate, block);
        p.prepareToPlay (rate, block);
        return true;
    }

    // The same seed gives the same samples on each run, so a failure can be repeated. nextFloat()
    // lies from 0 to just below 1 and is stretched to -1 to just below 1: 0.25 becomes -0.5 and
    // 0.75 becomes 0.5. One generator fills the channels in turn, so they differ from each other.
    juce::AudioBuffer<float> noise (int channels, int samples, int seed)
    {
        juce::Random r (seed);
        juce::AudioBuffer<float> b (channels, samples);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                b.setSample (c, i, r.nextFloat() * 2.0f - 1.0f);

        return b;
    }

    // Silence means exactly zero with no tolerance, so even a tiny leftover value counts as sound.
    // A buffer without channels or samples is silent.
    bool isSilent (const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < b.getNumChannels(); ++c)
            if (b.getMagnitude (c, 0, b.getNumSamples()) != 0.0f)
                return false;

        return true;
    }

    // Compares sample by sample without tolerance, because the callers want to prove that a buffer
    // was not touched at all. Buffers of different size are unequal, whatever they hold.
    bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (a.getSample (c, i) != b.getSample (c, i))
                    return false;

        return true;
    }

    //==============================================================================
    juce::MemoryBlock componentOf (const juce::MemoryBlock& hostState)
    {
        // The host state is JUCE's binary form of an XML document, and the plug-in's own bytes are
        // the text of its IComponent child. That text is MemoryBlock's own encoding, which starts
        // with the byte count, so it has to be read by MemoryBlock too. The result stays empty
        // when the outer XML or that child is not there.
        juce::MemoryBlock inner;

        if (auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* component = outer->getChildByName ("IComponent"))
                inner.fromBase64Encoding (component->getAllSubText());

        return inner;
    }

    // Opens both layers: the host's XML, then the bytes in its IComponent child, which the plug-in
    // writes as binary XML as well. Null means that one of the layers could not be read, and
    // callers must test for it before using the result.
    std::unique_ptr<juce::XmlElement> pluginXmlOf (const juce::MemoryBlock& hostState)
    {
        const auto inner = componentOf (hostState);
        return juce::AudioProcessor::getXmlFromBinary (inner.getData(), (int) inner.getSize());
    }

    // The way back from componentOf: puts other bytes in the place of the plug-in's own and leaves
    // the rest of the host's XML as it was. The checks use it to hand over edited or damaged
    // plug-in states inside a wrapper that is still valid. An unreadable host state gives an empty
    // block.
    juce::MemoryBlock hostStateWithComponent (const juce::MemoryBlock& hostState, const juce::MemoryBlock& componentBytes)
    {
        auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock result;

        if (outer == nullptr)
            return result;

        if (auto* component = outer->getChildByName ("IComponent"))
        {
            // addTextElement appends. Without this step the old text would stay in front, and
            // getAllSubText() would read both as one.
            component->deleteAllTextElements();
            component->addTextElement (componentBytes.toBase64Encoding());
        }

        juce::AudioProcessor::copyXmlToBinary (*outer, result);
        return result;
    }

    // Reads the environment at each call and gives an empty File when the variable is not set. The
    // state and session checks delete the folder this file is in, so the variable has to name a
    // folder that belongs to the test.
    juce::File defaultLibrary()
    {
        const char* root = std::getenv ("MORV_USER_DATA_DIR");
        return root != nullptr ? juce::File (juce::String::fromUTF8 (root)).getChildFile ("Morv/Kestrelo/default.db") : juce::File();
    }

    // Gives -1 when the file, the table or the query fails, which no real count can be, so a
    // missing library is told from an empty one. The name is joined to the SQL as it is, and a
    // caller may add a condition to it, as "data WHERE deleted = 0" does.
    int countRows (const juce::File& file, const char* table)
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        int count = -1;
        const auto sql = juce::String ("SELECT count(*) FROM ") + table;

        // Opened read-only, so a library that is not there is reported and not created by the very
        // check that looks for it.
        if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
             && sqlite3_prepare_v2 (db, sql.toRawUTF8(), -1, &statement, nullptr) == SQLITE_OK
             && sqlite3_step (statement) == SQLITE_ROW)
            count = sqlite3_column_int (statement, 0);

        // The statement goes first, as sqlite3_close refuses to close a connection that still has
        // an open one. Both calls accept null, so this also serves when the chain above stopped
        // early; a failed open can still leave a handle to close.
        sqlite3_finalize (statement);
        sqlite3_close (db);
        return count;
    }

    juce::MemoryBlock stateOf (juce::AudioProcessor& p)
    {
        juce::MemoryBlock b;
        p.getStateInformation (b);
        return b;
    }
}

using namespace vst3_host;

namespace
{
    // JUCE takes a process for a standalone application as soon as createInstance is set, whatever
    // the function returns. Null is therefore enough here, where main runs the checks itself and
    // no application object is started.
    juce::JUCEApplicationBase* noApplication() { return nullptr; }

    //==============================================================================
    void checkIdentity (Host& host)
    {
        check (host.types.size() == 1, "the bundle holds one plug-in");

        // With several types the check above has failed and the rest still looks at the first.
        // With none there is nothing to look at.
        if (host.types.isEmpty())
            return;

        const auto& d = *host.types[0];
        check (d.name == "Kestrelo", "name is Kestrelo (" + d.name + ")");
        check (d.manufacturerName == "Halvorind", "vendor is Halvorind (" + d.manufacturerName + ")");
        check (d.isInstrument, "it is an instrument");
        // A longer version text that starts with 1.9 passes too, for example 1.9.0.
        check (d.version == "1.9" || d.version.startsWith ("1.9"), "version 1.9 (" + d.version + ")");

        auto p = host.create (44100.0, 512);
        check (p != nullptr, "an instance is made");

        if (p == nullptr)
            return;

        check (p->getName() == "Kestrelo", "the instance is named Kestrelo");
        check (p->getBusCount (true) == 1 && p->getBusCount (false) == 1, "one input and one output bus");
        check (p->getBus (true, 0) != nullptr && p->getBus (true, 0)->getName() == "input1", "input bus input1");
        check (p->getBus (false, 0) != nullptr && p->getBus (false, 0)->getName() == "output1", "output bus output1");
        check (p->getMainBusNumInputChannels() == 2 && p->getMainBusNumOutputChannels() == 2, "stereo buses");
        check (! p->acceptsMidi() && ! p->producesMidi(), "no MIDI");
        check (p->getTailLengthSeconds() == 0.0, "tail 0");
        check (p->getNumPrograms() <= 1, "at most one program");

        // The bypass is listed among the instance's parameters, so it is left out by comparing
        // pointers. If there were no bypass, the pointer would be null and every parameter would
        // be counted.
        int hostParameters = 0;

        for (auto* param : p->getParameters())
            if (param != p->getBypassParameter())
                ++hostParameters;

        check (hostParameters == 0, "no host parameters besides the host's bypass (" + juce::String (hostParameters) + ")");

        // checkBusesLayoutSupported only asks: the instance keeps its current buses, so the two
        // questions do not influence each other.
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        check (p->checkBusesLayoutSupported (mono), "mono in, mono out is supported");

        juce::AudioProcessor::BusesLayout odd;
        odd.inputBuses.add (juce::AudioChannelSet::stereo());
        odd.outputBuses.add (juce::AudioChannelSet::mono());
        check (! p->checkBusesLayoutSupported (odd), "stereo in, mono out is not");
    }

    // Feeds noise to a fresh instance for each of the ten pairs of rate and block size and expects
    // exact silence. After that it switches the plug-in off in two ways, by the host's bypass and
    // by its own saved state, and expects the noise to come through unchanged.
    void checkAudio (Host& host)
    {
        for (double rate : { 44100.0, 48000.0 })
        {
            for (int block : { 32, 64, 256, 441, 1024 })
            {
                auto p = host.create (rate, block);

                if (p == nullptr || ! prepare (*p, rate, block))
                {
                    // A pair that cannot be prepared counts as one failure and the others still
                    // run.
                    check (false, "prepared at " + juce::String (rate) + " Hz, block " + juce::String (block));
                    continue;
                }

                // Gathers the result of all twenty blocks, so each pair prints one line. A single
                // block with sound in it makes it false for good.
                bool silent = true;
                juce::MidiBuffer midi;

                for (int i = 0; i < 20; ++i)
                {
                    // Hosts may hand shorter blocks than prepared.
                    const int n = (i % 3 == 2) ? block / 2 + 1 : block;
                    // Every third block, at i = 2, 5, 8 and so on, is shorter: 32 gives 17, 441
                    // gives 221 and 1024 gives 513. The seed i + 1 gives each block other noise,
                    // so silence at the output cannot come from silence at the input.
                    auto buffer = noise (2, n, i + 1);
                    // A note goes in with each block although the plug-in takes no MIDI: neither
                    // notes nor input sound may make it sound.
                    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);
                    p->processBlock (buffer, midi);
                    silent = silent && isSilent (buffer);
                }

                check (silent, "silence out at " + juce::String (rate) + " Hz, block " + juce::String (block));
                p->releaseResources();
            }
        }

        // The host's bypass leaves the buffer as it came.
        if (auto p = host.create (48000.0, 128); p != nullptr && prepare (*p, 48000.0, 128))
        {
            auto* bypass = p->getBypassParameter();
            check (bypass != nullptr, "the host offers a bypass");

            if (bypass != nullptr)
            {
                bypass->setValueNotifyingHost (1.0f);
                // Leaves the message loop 50 ms to carry the parameter change through before the
                // block is processed.
                pumpMessages (50);
                auto buffer = noise (2, 128, 99);
                // Copies the samples, so later changes to buffer do not reach it. As the active
                // plug-in puts out silence, getting the same noise back shows that it really was
                // bypassed.
                const auto before = buffer;
                juce::MidiBuffer midi;
                p->processBlock (buffer, midi);
                check (sameSamples (buffer, before), "a bypassed plug-in leaves the buffer untouched");
            }
        }

        // Switched off through its own state ("bypassed"), it also leaves the buffer untouched.
        if (auto p = host.create (48000.0, 128); p != nullptr && prepare (*p, 48000.0, 128))
        {
            // Saves the state, changes one attribute in the plug-in's inner XML, wraps it again
            // and restores it into the same instance. The rest stays as the instance wrote it, so
            // the flag is the only difference.
            const auto hostState = stateOf (*p);
            auto xml = pluginXmlOf (hostState);
            check (xml != nullptr, "the plug-in's own state is found in the host state");

            if (xml != nullptr)
            {
                xml->setAttribute ("bypassed", "1");
                juce::MemoryBlock component;
                juce::AudioProcessor::copyXmlToBinary (*xml, component);
                const auto changed = hostStateWithComponent (hostState, component);
                p->setStateInformation (changed.getData(), (int) changed.getSize());

                auto buffer = noise (2, 128, 7);
                const auto before = buffer;
                juce::MidiBuffer midi;
                p->processBlock (buffer, midi);
                check (sameSamples (buffer, before), "switched off, the plug-in leaves the buffer untouched");

                // Saved again after the block, to show that the flag was taken into the instance
                // and did not only act on that one buffer.
                auto after = pluginXmlOf (stateOf (*p));
                check (after != nullptr && after->getStringAttribute ("bypassed") == "1", "and saves itself as bypassed");
            }
        }
    }

    // Follows the state from a first load to a restore into another instance and then to broken
    // data. What the first instance saves is the reference for all later comparisons, so it is
    // taken before anything else is done to the instances.
    void checkState (Host& host)
    {
        // The first load into a fresh user folder creates the library, with the default tags
        // the common folder ships (the test gives it the shipped files).
        const auto library = defaultLibrary();
        // Must come before the first instance is made. A library left by an earlier run would hide
        // whether loading creates one, and its tags might no longer be the default ones.
        library.getParentDirectory().deleteRecursively();

        auto first = host.create (44100.0, 256);
        auto second = host.create (44100.0, 256);

        if (first == nullptr || second == nullptr)
        {
            check (false, "two instances are made");
            return;
        }

        prepare (*first, 44100.0, 256);
        prepare (*second, 44100.0, 256);

        const auto saved = stateOf (*first);
        auto firstXml = pluginXmlOf (saved);
        check (firstXml != nullptr, "the first instance saves its state");

        if (firstXml == nullptr)
            return;

        check (firstXml->getTagName() == "Kestrelo", "the state root is named Kestrelo");

        // The names are compared in the order they are written, not only as a set. With fewer than
        // five attributes jmin keeps the index in range and the comparison below fails.
        juce::StringArray attributes;

        for (int i = 0; i < juce::jmin (5, firstXml->getNumAttributes()); ++i)
            attributes.add (firstXml->getAttributeName (i));

        check (attributes == juce::StringArray ({ "instanceid", "guiw", "guih", "bypassed", "version" }),
               "the state starts with instanceid, guiw, guih, bypassed, version (" + attributes.joinIntoString (",") + ")");
        check (firstXml->getFirstChildElement() != nullptr && firstXml->getFirstChildElement()->getTagName() == "KEYMAPPINGS",
               "the first child is KEYMAPPINGS");

        check (library.existsAsFile(), "loading created the library " + library.getFullPathName());
        // A printed -1 means that the library could not be read at all, any other wrong number
        // that the tags differ.
        check (countRows (library, "tags") == 30, "the library holds the 30 default tags (" + juce::String (countRows (library, "tags")) + ")");
        check (firstXml->getStringAttribute ("database") == library.getFullPathName(),
               "the state names the library (" + firstXml->getStringAttribute ("database") + ")");

        juce::StringArray parameters;

        for (auto* child : firstXml->getChildWithTagNameIterator ("parameter"))
            parameters.add (child->getStringAttribute ("name"));

        // Only the end of the list is fixed: these six must come last and in this order, while
        // other parameters may stand before them.
        check (parameters.joinIntoString (",").endsWith ("rows,cols,tun,vol,listen,random"),
               "the state carries the library's six parameters (" + parameters.joinIntoString (",") + ")");

        // The two states have to differ before the restore, or their equality afterwards would
        // prove nothing. The argument false makes the order of attributes count in the comparison.
        auto secondBefore = pluginXmlOf (stateOf (*second));
        check (secondBefore != nullptr && ! secondBefore->isEquivalentTo (firstXml.get(), false),
               "a second instance has a state of its own (its own instance id)");

        second->setStateInformation (saved.getData(), (int) saved.getSize());
        auto secondXml = pluginXmlOf (stateOf (*second));
        check (secondXml != nullptr && secondXml->isEquivalentTo (firstXml.get(), false),
               "restored into a second instance and saved again, the state is the same XML");

        // Garbage of every kind is ignored: the instance keeps its state and keeps running.
        juce::Random r (42);
        // Filled from a generator with a fixed seed, so the same 3000 bytes are tried on each run.
        juce::MemoryBlock randomBytes (3000);
        r.fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());

        juce::MemoryBlock magicThenNoise;
        {
            // The inner braces matter: the stream settles the block's final size when it is
            // destroyed, so the block holds its 4 + 4 + 200 = 208 bytes only after the scope ends.
            juce::MemoryOutputStream out (magicThenNoise, false);
            out.writeInt (0x21324356);
            // 1 << 30 is 1073741824, far more than the 200 bytes that follow. A reader that took
            // this number for a length would run past the end of the data.
            out.writeInt (1 << 30);
            out.write (randomBytes.getData(), 200);
        }

        const juce::MemoryBlock empty;
        // The first entry breaks the host's outer layer. The other three keep that layer whole and
        // replace only the plug-in's bytes, so the damage lies where the plug-in's own reading
        // starts. The last of them holds no bytes at all.
        const juce::MemoryBlock garbage[] = {
            randomBytes,
            hostStateWithComponent (saved, randomBytes),
            hostStateWithComponent (saved, magicThenNoise),
            hostStateWithComponent (saved, empty),
        };

        for (const auto& g : garbage)
            second->setStateInformation (g.getData(), (int) g.getSize());

        // One more case: a valid pointer with a length of zero.
        second->setStateInformation (randomBytes.getData(), 0);

        // Compared once, after all the broken states. The second instance took over the first
        // one's state before, so it must still equal that reference.
        auto afterGarbage = pluginXmlOf (stateOf (*second));
        check (afterGarbage != nullptr && afterGarbage->isEquivalentTo (firstXml.get(), false),
               "garbage state data is ignored without a crash");

        auto buffer = noise (2, 256, 5);
        juce::MidiBuffer midi;
        second->processBlock (buffer, midi);
        check (isSilent (buffer), "after garbage state the instance still processes");
    }

    /** Where the editor check leaves its picture (the third argument), or nowhere. */
    juce::File screenshot;

    // Opens, resizes and closes the editor twice on the same instance, because an editor that
    // opens once may still fail to come back after it was closed. An open that fails ends the
    // whole check.
    void checkEditor (Host& host)
    {
        auto p = host.create (44100.0, 256);

        if (p == nullptr)
        {
            check (false, "an instance is made");
            return;
        }

        prepare (*p, 44100.0, 256);
        check (p->hasEditor(), "the plug-in has an editor");

        for (int round = 0; round < 2; ++round)
        {
            // createEditorIfNeeded() hands the editor over to the caller and would return the same
            // one again while it is alive. It has to be deleted before the next round for that
            // round to get a new one.
            std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
            check (editor != nullptr, "the editor opens (round " + juce::String (round + 1) + ")");

            if (editor == nullptr)
                return;

            juce::DocumentWindow window ("Kestrelo", juce::Colours::black, juce::DocumentWindow::closeButton);
            // Non-owned: the window shows the editor but does not delete it, the unique_ptr does.
            // The argument true makes the window take the editor's size.
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);
            pumpMessages (400);

            check (window.isShowing(), "the editor window shows");
            check (editor->getWidth() > 0 && editor->getHeight() > 0,
                   "the editor has a size (" + juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight()) + ")");

            // A host resizes the editor; the plug-in's editor takes the size and keeps it in the
            // plug-in's state.
            {
                // Asks for 100 more in width and 50 more in height, for example 900 x 650 from 800
                // x 600. The constrainer may change this as for a drag of the bottom right corner,
                // which is what the four flags say, so the checks below compare with the adjusted
                // size and not with the first wish.
                auto wanted = editor->getBounds().withSize (editor->getWidth() + 100, editor->getHeight() + 50);

                if (auto* constrainer = editor->getConstrainer())
                    constrainer->checkBounds (wanted, editor->getBounds(), {}, false, false, true, true);

                editor->setBounds (wanted);
                // The new size has to pass from the host's window to the plug-in's, which takes
                // running messages; the state is read only after that.
                pumpMessages (300);

                auto xml = pluginXmlOf (stateOf (*p));
                check (editor->getBounds() == wanted, "the host's editor has the size it gave");
                check (xml != nullptr && xml->getIntAttribute ("guiw") == wanted.getWidth() && xml->getIntAttribute ("guih") == wanted.getHeight(),
                       "the plug-in's editor took the host's size " + juce::String (wanted.getWidth()) + " x " + juce::String (wanted.getHeight())
                         + " (its state says " + (xml != nullptr ? xml->getStringAttribute ("guiw") + " x " + xml->getStringAttribute ("guih") : juce::String ("nothing")) + ")");
            }

            if (round == 0 && screenshot != juce::File())
            {
                testing_support::XServerInput screen;
                // Reads the real screen, as the plug-in's window is drawn by the plug-in's own
                // copy of JUCE and the host's components do not hold its picture.
                const auto picture = screen.captureScreen();
                // Cut to the part of the window that is on the screen. An unreadable picture has
                // empty bounds, so the area is empty too and the check below fails.
                const auto area = window.getScreenBounds().getIntersection (picture.getBounds());
                check (picture.isValid() && ! area.isEmpty(), "the screen can be read");

                if (picture.isValid() && ! area.isEmpty())
                {
                    const auto shot = picture.getClippedImage (area);

                    // The framework's editor paints its dark surfaces and toolbar; JUCE's
                    // empty editor would be a light grey.
                    const auto middle = shot.getPixelAt (shot.getWidth() / 2, shot.getHeight() / 2);
                    check (middle.getBrightness() < 0.4f, "the plug-in's window shows the framework's editor");

                    screenshot.getParentDirectory().createDirectory();
                    // A FileOutputStream on an existing file writes on at its end, so an old
                    // picture has to go first. The other pictures in these checks are handled the
                    // same way.
                    screenshot.deleteFile();
                    juce::FileOutputStream out (screenshot);
                    check (juce::PNGImageFormat().writeImageToStream (shot, out),
                           "a picture of the editor is written to " + screenshot.getFullPathName());
                }
            }

            auto buffer = noise (2, 256, 3);
            juce::MidiBuffer midi;
            p->processBlock (buffer, midi);
            check (isSilent (buffer), "the plug-in processes while its editor is open");

            // JUCE's embedding of the plug-in's window posts messages that point at it while it
            // handles X events: let the window settle and every such message run before the
            // window goes, or one would run on a deleted window.
            pumpMessages (300);
            runPostedMessages();

            // The window lets go of the editor before the editor is deleted, so it never points at
            // a deleted component. After that the instance must no longer know an active editor.
            window.clearContentComponent();
            editor.reset();
            pumpMessages (200);
            check (p->getActiveEditor() == nullptr, "the editor closes");
        }
    }
}

namespace
{
    //==============================================================================
    // The editor driven as a user drives it, through the X server's pointer and keyboard; where
    // its components are comes from the plug-in's component report (KESTRELO_COMPONENT_REPORT,
    // set by this check before the plug-in loads). The plug-in runs its own copy of JUCE, so
    // its components cannot be reached from here in any other way.
    juce::File reportFile, sessionFolder;

    // Reads the file anew at each call, as the plug-in rewrites it while its editor changes. A
    // file that is not there yet is read as empty text.
    testing_support::ComponentReport readReport()
    {
        return testing_support::ComponentReport (reportFile.loadFileAsString());
    }

    // Looks at the report about every 50 ms until the predicate accepts it or the time is up. The
    // report is tested before the clock, so there is at least one look, and an empty report is
    // never passed to the predicate. Whatever the outcome, last holds the newest report, which
    // lets callers print what was really seen.
    bool waitForReport (std::function<bool (const testing_support::ComponentReport&)> predicate, int timeoutMs,
                        testing_support::ComponentReport& last)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            last = readReport();

            if (! last.isEmpty() && predicate (last))
                return true;

            if (juce::Time::getMillisecondCounter() > end)
                return false;

            // Pumps and does not just sleep: the editor being waited for lives on this thread and
            // would stand still otherwise.
            pumpMessages (50);
        }
    }

    // Presses and releases the left button at a place on the screen. The pointer first goes to a
    // spot 3 and 2 pixels away, so there is a real movement onto the target even if it was resting
    // there already. The pauses let the plug-in handle the move, the press and the release one
    // after the other.
    void clickAt (testing_support::XServerInput& input, juce::Point<int> at, bool withCtrl = false)
    {
        input.moveTo (at + juce::Point<int> (3, 2));
        pumpMessages (60);
        input.moveTo (at);
        pumpMessages (100);

        // The key goes down before the press and comes up after the release, so both are seen with
        // Ctrl held. Left down, it would change every later click.
        if (withCtrl)
            input.setKeyHeld (0xffe3 /* XK_Control_L */, true);

        input.press (1);
        pumpMessages (30);
        input.release (1);

        if (withCtrl)
            input.setKeyHeld (0xffe3, false);

        pumpMessages (200);
    }

    /** The count ("in results/in library") of the tag cell of that name, or "". */
    juce::String tagCount (const testing_support::ComponentReport& r, const juce::String& tag)
    {
        // The report lists a cell's count before its name, so the latest count is kept until the
        // wanted name turns up. With TagCount "3/3" followed by the name "Kick", asking for "Kick"
        // returns "3/3".
        juce::String count;

        for (auto& c : r.all())
        {
            if (c.id == "TagCount")
                count = c.text;
            else if (c.name == "name" && c.text == tag)
                return count;
        }

        return {};
    }

    // The place of the tag's name on the screen. Other kinds of component can be called "name" as
    // well, so only a label counts. A tag that is not in the report gives an empty rectangle,
    // whose centre is not a useful place to click.
    juce::Rectangle<int> tagName (const testing_support::ComponentReport& r, const juce::String& tag)
    {
        for (auto& c : r.all())
            if (c.name == "name" && c.kind == "label" && c.text == tag)
                return c.bounds;

        return {};
    }

    // Here the order is the other way round from the count: the button follows its tag's name.
    // Each further name label sets the flag anew, so a button of the next tag is never taken for
    // this one.
    juce::Rectangle<int> tagAssign (const testing_support::ComponentReport& r, const juce::String& tag)
    {
        bool after = false;

        for (auto& c : r.all())
        {
            if (c.name == "name" && c.kind == "label")
                after = c.text == tag;
            else if (after && c.id == "TagAssign")
                return c.bounds;
        }

        return {};
    }

    // The list's state text begins with its number of rows, up to the slash: "12/3" gives 12.
    // Without a result list it returns -1, which keeps a missing list apart from an empty one.
    int resultRows (const testing_support::ComponentReport& r)
    {
        for (auto& c : r.all())
            if (c.id == "Results" && c.kind == "listbox")
                return c.state.upToFirstOccurrenceOf ("/", false, false).getIntValue();

        return -1;
    }

    // Keeps an editor open in a host window for as long as the object lives. The processor is held
    // by reference and must outlive it, so declare this after the instance in the same scope. If
    // the plug-in gives no editor, both pointers stay null.
    struct EditorWindow
    {
        EditorWindow (juce::AudioProcessor& p, juce::Point<int> at) : processor (p)
        {
            editor.reset (p.createEditorIfNeeded());

            if (editor == nullptr)
                return;

            window = std::make_unique<juce::DocumentWindow> ("Kestrelo host", juce::Colours::black, 0);
            window->setUsingNativeTitleBar (false);
            // Together with the line above this leaves no title bar, so the editor starts at the
            // top of the window.
            window->setTitleBarHeight (0);

            // Placed before the plug-in's window is embedded: the plug-in learns its screen
            // place when its window is made and is not told when the host's window moves.
            window->setTopLeftPosition (at);
            window->setContentNonOwned (editor.get(), true);
            window->setTopLeftPosition (at);
            window->setVisible (true);
            pumpMessages (600);
        }

        ~EditorWindow()
        {
            if (window == nullptr)
                return;

            // The same care as in checkEditor: settle, run the posted messages, take the editor
            // out of the window, delete it, then the window. The last wait runs what the closing
            // itself posted.
            pumpMessages (300);
            runPostedMessages();
            window->clearContentComponent();
            editor.reset();
            window.reset();
            pumpMessages (200);
        }

        juce::AudioProcessor& processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<juce::DocumentWindow> window;
    };

    // Works through one library in stages that build on each other: the first instance fills and
    // tags it, a restored one must find the same, and two more then each delete a row. The order
    // cannot be changed, as each stage counts on the rows left by the one before. The instances of
    // one stage are gone before the next starts.
    void checkSession (Host& host)
    {
        testing_support::XServerInput input;
        check (input.isOpen(), "the display takes pointer and keys (XTest)");

        // A fresh library: the first instance makes it.
        defaultLibrary().getParentDirectory().deleteRecursively();

        testing_support::SampleFolder samples;
        juce::String error;
        check (samples.write (sessionFolder.getChildFile ("Samples"), error), "the sample folder is written " + error);
        // The expected number of rows comes from the sample folder itself, so the checks below
        // follow if the set of samples changes.
        const int numAudio = samples.audioFiles().size();
        testing_support::ComponentReport r;
        juce::MemoryBlock saved;

        {
            auto a = host.create (44100.0, 256);

            if (a == nullptr)
            {
                check (false, "an instance is made");
                return;
            }

            prepare (*a, 44100.0, 256);
            EditorWindow w (*a, { 100, 60 });
            check (w.editor != nullptr && w.window->isShowing(), "the editor shows in the host's window");

            check (waitForReport ([] (const testing_support::ComponentReport& now) { return now.withId ("AddItems") != nullptr; }, 10000, r),
                   "the plug-in reports its editor's components");

            // The report's places are the plug-in's screen places; they must be where the host's
            // window shows the editor.
            if (auto* ui = r.withId ("UI"))
                check (ui->bounds.getPosition() == w.editor->getScreenPosition(),
                       "the reported editor lies where the host shows it (" + ui->bounds.toString() + ", "
                         + w.editor->getScreenBounds().toString() + ")");

            // "add files" with the sample folder.
            if (auto* add = r.find ("AddItems"))
                clickAt (input, add->bounds.getCentre());

            check (waitForReport ([] (const testing_support::ComponentReport& now) { return ! now.rowsOf ("add files").isEmpty(); }, 5000, r),
                   "the chooser \"add files\" opens");
            pumpMessages (300);

            // The chooser starts in the home folder, which main has pointed at the session folder.
            // The first row is therefore the sample folder written above.
            if (! r.rowsOf ("add files").isEmpty())
                clickAt (input, r.rowsOf ("add files")[0].bounds.getCentre());

            pumpMessages (300);
            r = readReport();
            // Will point into r, so r must not be read again until the click below is done.
            const testing_support::ReportedComponent* open = nullptr;
            bool inChooser = false;

            for (auto& c : r.all())
            {
                // An entry of depth 0 starts a window, and the entries after it belong to that
                // window until the next 0. This way an "Open" button in some other window is not
                // taken.
                if (c.depth == 0)
                    inChooser = c.name == "add files";
                else if (inChooser && c.kind == "button" && c.text == "Open")
                    open = &c;
            }

            if (open != nullptr)
                clickAt (input, open->bounds.getCentre());

            // Adding files takes the plug-in some time, hence the long limit. The wait ends as
            // soon as the list has the expected number of rows.
            const bool added = waitForReport ([&] (const testing_support::ComponentReport& now) { return resultRows (now) == numAudio; }, 20000, r);
            check (added, "the editor's result list shows the " + juce::String (numAudio) + " sound files (" + juce::String (resultRows (r)) + ")");

            // A tag for all of them (adding selected them), then that tag as the search and
            // random order on: the selection settings the host's state must keep.
            clickAt (input, tagAssign (r, "Kick").getCentre());
            // The count reads "in results/in library", so with 4 files it has to become "4/4".
            const bool tagged = waitForReport ([&] (const testing_support::ComponentReport& now) { return tagCount (now, "Kick") == juce::String (numAudio) + "/" + juce::String (numAudio); }, 5000, r);
            check (tagged, "the tag Kick counts the files (" + tagCount (r, "Kick") + ")");
            clickAt (input, tagName (r, "Kick").getCentre());

            // Read anew, as the click on the tag's name may have changed the editor. It is kept in
            // a variable because find() returns a pointer into the report.
            const auto beforeRandom = readReport();

            if (auto* randomSwitch = beforeRandom.find ("Random"))
                clickAt (input, randomSwitch->bounds.getCentre());

            check (waitForReport ([] (const testing_support::ComponentReport& now) { auto* x = now.find ("Random"); return x != nullptr && x->text == "on"; }, 3000, r),
                   "random order is on");

            if (screenshot != juce::File())
            {
                const auto picture = input.captureScreen();
                // Named after the given picture: shot.png leads to shot-session.png beside it, so
                // the pictures of one run do not replace each other.
                auto file = screenshot.getSiblingFile (screenshot.getFileNameWithoutExtension() + "-session.png");
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (picture.getClippedImage (w.window->getScreenBounds()), out);
            }

            // Taken after all clicks and kept outside the block, since the instance and its editor
            // end with the next brace.
            saved = stateOf (*a);
        }

        // A new instance restored from the host's state finds the same library and settings.
        {
            auto xml = pluginXmlOf (saved);
            check (xml != nullptr && xml->getStringAttribute ("database") == defaultLibrary().getFullPathName(),
                   "the saved state names the library");
            check (countRows (defaultLibrary(), "data") == numAudio, "the library holds the files");

            auto b = host.create (44100.0, 256);

            if (b == nullptr)
                return;

            prepare (*b, 44100.0, 256);
            // Restored before the editor is opened, so the editor has to come up with the saved
            // settings from the start.
            b->setStateInformation (saved.getData(), (int) saved.getSize());
            EditorWindow w (*b, { 100, 60 });
            const bool shown = waitForReport ([&] (const testing_support::ComponentReport& now) { return resultRows (now) == numAudio; }, 10000, r);
            check (shown, "the restored editor shows the files (" + juce::String (resultRows (r)) + ")");
            auto* randomSwitch = r.find ("Random");
            check (randomSwitch != nullptr && randomSwitch->text == "on", "random order is still on");
            check (tagCount (r, "Kick") == juce::String (numAudio) + "/" + juce::String (numAudio), "the tag still counts its files (" + tagCount (r, "Kick") + ")");
            auto restored = pluginXmlOf (stateOf (*b));
            check (restored != nullptr && restored->getStringAttribute ("database") == defaultLibrary().getFullPathName(),
                   "and names the same library");
        }

        // Two instances in one process share the library: a row deleted through one is gone
        // from the other after its refresh, both ways.
        {
            // Both instances exist before the first row is deleted. With 5 files the stages go
            // like this: the first shows 5 and deletes to 4; the second still shows 5, refreshes
            // to 4 and deletes to 3; the first still shows 4 and refreshes to 3; the library then
            // has 3.
            auto c = host.create (44100.0, 256), d = host.create (44100.0, 256);

            if (c == nullptr || d == nullptr)
            {
                check (false, "two instances are made");
                return;
            }

            prepare (*c, 44100.0, 256);
            prepare (*d, 44100.0, 256);
            // One editor open at a time here; two at once are driven by the "twoeditors" check.
            auto rowsNow = [&] (int expected)
            {
                // Waits for the expected number but returns the number really shown, so a failed
                // check prints what was there.
                waitForReport ([&] (const testing_support::ComponentReport& now) { return resultRows (now) == expected; }, 10000, r);
                return resultRows (r);
            };
            auto clickOnId = [&] (const juce::String& id)
            {
                const auto now = readReport();

                // An id that is not in the report means no click. The check of the rows that
                // follows then fails.
                if (auto* found = now.find (id))
                    clickAt (input, found->bounds.getCentre());
            };

            {
                EditorWindow w (*c, { 100, 60 });
                check (rowsNow (numAudio) == numAudio, "the first instance's editor shows the library's files");
                clickOnId ("RemoveResult");
                const int left = rowsNow (numAudio - 1);
                check (left == numAudio - 1, "a row deleted in the first is gone there (" + juce::String (left) + ")");
            }
            {
                EditorWindow w (*d, { 1000, 60 });
                // The old number is expected here on purpose: it shows that the second instance
                // keeps its own result list, and that the later change comes from the refresh.
                const int before = rowsNow (numAudio);
                check (before == numAudio, "the second, not yet refreshed, still shows it (" + juce::String (before) + ")");
                clickOnId ("Refresh");
                const int after = rowsNow (numAudio - 1);
                check (after == numAudio - 1, "and shows it gone after its refresh (" + juce::String (after) + ")");
                clickOnId ("RemoveResult");
                const int left = rowsNow (numAudio - 2);
                check (left == numAudio - 2, "a row deleted in the second is gone there (" + juce::String (left) + ")");

                if (screenshot != juce::File())
                {
                    const auto picture = input.captureScreen();
                    auto file = screenshot.getSiblingFile (screenshot.getFileNameWithoutExtension() + "-second-instance.png");
                    file.deleteFile();
                    juce::FileOutputStream out (file);
                    juce::PNGImageFormat().writeImageToStream (picture.getClippedImage (w.window->getScreenBounds()), out);
                }
            }
            {
                EditorWindow w (*c, { 100, 60 });
                const int before = rowsNow (numAudio - 1);
                check (before == numAudio - 1, "the first, not yet refreshed, still shows that row (" + juce::String (before) + ")");
                clickOnId ("Refresh");
                const int after = rowsNow (numAudio - 2);
                check (after == numAudio - 2, "and shows it gone after its refresh (" + juce::String (after) + ")");
            }

            // Counts only rows not marked as deleted. The marked ones can still be in the table,
            // so a plain count of it would not do here.
            check (countRows (defaultLibrary(), "data WHERE deleted = 0") == numAudio - 2, "the library lost the two rows");

        }
    }
}

    // Two editors open at once in one host process, side by side: each is reported where its
    // window is, and a click on a control of each reaches its own instance.
namespace
{
        /** The part of the report below each window, one report per window. */
        juce::Array<testing_support::ComponentReport> reportPerWindow (const juce::String& reportText)
        {
            // Cuts the report at each line of depth 0, which begins a window. Lines for window A,
            // its button and window B become two reports: A with its button, and B alone.
            juce::Array<testing_support::ComponentReport> windows;
            juce::StringArray lines;
            lines.addLines (reportText);
            juce::String current;

            auto finish = [&]
            {
                // Nothing has been gathered when the first window starts, so no empty report is
                // added. Each part gets a header line of its own, as a whole report has one.
                if (current.isNotEmpty())
                    windows.add (testing_support::ComponentReport ("report 1\n" + current));

                current.clear();
            };

            // Starts at 1 to leave out the header of the whole report.
            for (int i = 1; i < lines.size(); ++i)
            {
                if (lines[i].startsWith ("0\t"))
                    finish();

                current << lines[i] << "\n";
            }

            // No further window line follows the last window, so it has to be closed here.
            finish();
            return windows;
        }

        // Asks the instance's saved state and not the report, so it tells for certain which of the
        // two instances a click has changed. "?" stands for a state or parameter that was not
        // found and matches neither "0" nor "1".
        juce::String randomSetting (juce::AudioProcessor& p)
        {
            if (auto xml = pluginXmlOf (stateOf (p)))
                for (auto* e : xml->getChildWithTagNameIterator ("parameter"))
                    if (e->getStringAttribute ("name") == "random")
                        return e->getStringAttribute ("value");

            return "?";
        }

    // Both instances write to the same report file, so the report is first split into windows and
    // each is matched to a host window by its place. Clicks are then judged by each instance's own
    // state, and pointer movements by the help text in each window.
    void checkTwoEditors (Host& host)
    {
        testing_support::XServerInput input;
        check (input.isOpen(), "the display takes pointer and keys (XTest)");

        auto a = host.create (44100.0, 256), b = host.create (44100.0, 256);

        if (a == nullptr || b == nullptr)
        {
            check (false, "two instances are made");
            return;
        }

        prepare (*a, 44100.0, 256);
        prepare (*b, 44100.0, 256);

        // Declared after the instances, so the windows are closed before the instances they refer
        // to are destroyed.
        EditorWindow first (*a, { 100, 60 });
        EditorWindow second (*b, { 1000, 60 });

        if (first.editor == nullptr || second.editor == nullptr)
        {
            check (false, "both editors open");
            return;
        }

        // The report's windows, matched to the host's windows by what they hold.
        const testing_support::ReportedComponent* shown[2] = {};
        juce::Array<testing_support::ComponentReport> windows;
        EditorWindow* hostWindows[2] = { &first, &second };

        const auto end = juce::Time::getMillisecondCounter() + 15000;

        // Both editors may need some time to appear. Only windows that hold a "Random" control
        // count, so other windows in the report do not end the wait too early.
        while (juce::Time::getMillisecondCounter() < end)
        {
            pumpMessages (100);
            windows = reportPerWindow (reportFile.loadFileAsString());
            int withRandom = 0;

            for (auto& w : windows)
                if (w.find ("Random") != nullptr)
                    ++withRandom;

            if (withRandom == 2)
                break;
        }

        // These pointers lead into windows, and shown leads on into those reports. The array must
        // not be filled again from here on, which is why hoverShows reads into an array of its
        // own.
        juce::Array<testing_support::ComponentReport*> editors;

        for (auto& w : windows)
            if (w.find ("Random") != nullptr)
                editors.add (&w);

        check (editors.size() == 2, "the plug-in reports two editor windows (" + juce::String (editors.size()) + ")");

        if (editors.size() != 2)
            return;

        // Which reported window is which: the one reported nearer to the host's first window.
        const auto firstAt = first.editor->getScreenPosition(), secondAt = second.editor->getScreenPosition();

        // With the first host window at 100, 60 and reports at 1000, 60 and 100, 60 the distances
        // are 900 and 0, so the two are swapped. From here on index 0 is the first instance and
        // index 1 the second.
        if (editors[0]->all()[0].bounds.getPosition().getDistanceFrom (firstAt)
              > editors[1]->all()[0].bounds.getPosition().getDistanceFrom (firstAt))
            editors.swap (0, 1);

        for (int i = 0; i < 2; ++i)
        {
            shown[i] = editors[i]->find ("Random");
            const auto reported = editors[i]->all()[0].bounds.getPosition();
            const auto real = hostWindows[i]->editor->getScreenPosition();
            check (reported == real, "editor " + juce::String (i + 1) + " is reported where its window is ("
                                       + reported.toString() + ", host " + real.toString() + ")");
        }

        // If both were at the same place, the matching above and the clicks below would say
        // nothing about which editor was meant.
        check (firstAt != secondAt, "the host shows the two editors apart");

        // Clicked where the host shows each window, whatever the report says.
        auto clickRandom = [&] (int which)
        {
            // Takes the control's place within its window from the report and adds the window's
            // real place. A centre of 340, 90 in a window reported at 100, 60 is 240, 30 inside;
            // with the host window at 1000, 60 the click goes to 1240, 90.
            const auto inWindow = shown[which]->bounds.getCentre() - editors[which]->all()[0].bounds.getPosition();
            clickAt (input, hostWindows[which]->editor->getScreenPosition() + inWindow);
        };

        auto settingsBecome = [&] (const juce::String& wantedA, const juce::String& wantedB)
        {
            // Stops as soon as both instances have the wanted setting, or after 5 seconds. It
            // returns the settings really found and not the wanted ones, so the callers still have
            // to compare.
            const auto until = juce::Time::getMillisecondCounter() + 5000;

            while (juce::Time::getMillisecondCounter() < until
                   && (randomSetting (*a) != wantedA || randomSetting (*b) != wantedB))
                pumpMessages (50);

            pumpMessages (300);   // a click that went astray would show by now
            return randomSetting (*a) + " " + randomSetting (*b);
        };

        const auto offA = randomSetting (*a), offB = randomSetting (*b);
        check (offA == "0" && offB == "0", "both start in order (" + offA + " " + offB + ")");

        clickRandom (0);
        auto now = settingsBecome ("1", "0");
        check (now == "1 0", "a click on the first editor's Random switches the first instance only (" + now + ")");

        clickRandom (1);
        now = settingsBecome ("1", "1");
        check (now == "1 1", "a click on the second editor's Random switches the second instance (" + now + ")");

        // Back to the first editor after the second was used: this shows that clicks go by place
        // and do not stay with the editor used last.
        clickRandom (0);
        now = settingsBecome ("0", "1");
        check (now == "0 1", "a second click on the first editor's switches the first back (" + now + ")");

        // The pointer resting on a control, no button pressed, is seen by that editor alone:
        // its help bar shows the control's help title.
        auto hoverShows = [&] (int which, const juce::String& id, const juce::String& title)
        {
            auto* target = editors[which]->find (id);

            if (target == nullptr)
                return juce::String ("no " + id);

            const auto inWindow = target->bounds.getCentre() - editors[which]->all()[0].bounds.getPosition();
            const auto at = hostWindows[which]->editor->getScreenPosition() + inWindow;
            // Comes from 40 pixels below in small steps, so the control sees the pointer arrive
            // and then rest on it. No button is pressed.
            input.moveTo (at + juce::Point<int> (0, 40));
            pumpMessages (150);
            input.moveTo (at + juce::Point<int> (2, 1));
            pumpMessages (100);
            input.moveTo (at);

            auto helpShows = [&] (const testing_support::ComponentReport& w)
            {
                // The title only counts when its centre lies inside the help bar. The same text
                // elsewhere in the window does not.
                if (auto* bar = w.withId ("InlineHelpBar"))
                    for (auto& c : w.all())
                        if (c.text == title && bar->bounds.contains (c.bounds.getCentre()))
                            return true;

                return false;
            };

            juce::String seen;
            const auto until = juce::Time::getMillisecondCounter() + 4000;

            while (juce::Time::getMillisecondCounter() < until)
            {
                pumpMessages (100);
                auto now = reportPerWindow (reportFile.loadFileAsString());
                juce::Array<testing_support::ComponentReport*> both;

                for (auto& w : now)
                    if (w.find ("Random") != nullptr)
                        both.add (&w);

                // A report without both editors cannot be judged, so the loop reads again until
                // the time is up.
                if (both.size() != 2)
                    continue;

                // Matched as before: by the reported place of the window.
                if (both[0]->all()[0].bounds.getPosition().getDistanceFrom (firstAt)
                      > both[1]->all()[0].bounds.getPosition().getDistanceFrom (firstAt))
                    both.swap (0, 1);

                // One word for each editor, first then second. Both must fit, so help that shows
                // in both windows, "help help", is as wrong as none.
                seen = juce::String (helpShows (*both[0]) ? "help" : "-") + " " + (helpShows (*both[1]) ? "help" : "-");

                if (seen == (which == 0 ? "help -" : "- help"))
                    break;
            }

            return seen;
        };

        // Each step rests on a control neither help bar showed before (a help bar keeps the
        // last control it named), in the editor that is not the one JUCE asks first.
        auto help = hoverShows (1, "Unrated", "Unrated files");
        check (help == "- help", "resting on the second editor's unrated switch shows its help there only (" + help + ")");
        help = hoverShows (0, "QualityFilter", "Rating filter");
        check (help == "help -", "resting on the first editor's rating filter shows its help there only (" + help + ")");

        if (screenshot != juce::File())
        {
            // The whole screen this time, as the picture is meant to show both windows.
            const auto picture = input.captureScreen();
            screenshot.getParentDirectory().createDirectory();
            screenshot.deleteFile();
            juce::FileOutputStream out (screenshot);
            juce::PNGImageFormat().writeImageToStream (picture, out);
        }
    }
}

// Returns 0 when all checks passed, 1 when some failed or the bundle is not there, and 2 for a
// wrong call or, for a fuzz child, a case that could not be run. All variables in the environment
// are set before the plug-in is loaded.
int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::printf ("usage: %s <Kestrelo.vst3> identity|audio|state|editor|session|twoeditors [picture.png]\n"
                     "       %s <Kestrelo.vst3> fuzz <folder> [seed [random cases [children at once]]]\n", argv[0], argv[0]);
        return 2;
    }

    // Lets windows open under Xvfb without an application object.
    juce::JUCEApplicationBase::createInstance = &noApplication;

    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::String what (argv[2]);

    // For the fuzz commands the third argument is a folder; they return before any check that
    // would use this as a picture.
    if (argc > 3)
        screenshot = juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]);

    if (! bundle.exists())
    {
        std::printf ("no plug-in at %s\n", bundle.getFullPathName().toRawUTF8());
        return 1;
    }

    if (what == "fuzz" || what == "fuzzcase")
    {
        juce::ScopedJuceInitialiser_GUI juce;

        if (what == "fuzzcase")
        {
            // Turns the result into an exit code the parent process can read: 0 stays 0, 3 failed
            // checks give 1, and -1 gives 2, as does a missing folder argument. The folder must be
            // an absolute path, since it is not resolved against the working directory as the
            // other paths are.
            const int result = argc > 3 ? state_fuzz::runCase (juce::File (argv[3])) : -1;
            return result == 0 ? 0 : (result < 0 ? 2 : 1);
        }

        // fuzz <folder> [seed [random cases [children at once]]]
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 3 ? argv[3] : "fuzz");
        const auto seed = argc > 4 ? juce::String (argv[4]).getLargeIntValue() : (juce::int64) 1;
        const int randomCases = argc > 5 ? juce::String (argv[5]).getIntValue() : 200;
        const int atOnce = argc > 6 ? juce::String (argv[6]).getIntValue() : 4;
        // Zero, a negative number or text that is no number is raised to 1, so at least one child
        // may run at a time.
        state_fuzz::run (bundle, folder, seed, randomCases, juce::jmax (1, atOnce));
        std::printf ("%d failed\n", failures);
        return failures == 0 ? 0 : 1;
    }

    if (what == "session" || what == "twoeditors")
    {
        // A home and a component report of its own, set before the plug-in loads: the
        // chooser opens in the home folder, where the sample folder is.
        sessionFolder = juce::File::createTempFile ("kestrelo-host-session");
        // createTempFile only finds a name that is not in use; the folder itself has to be made
        // here.
        sessionFolder.createDirectory();
        reportFile = sessionFolder.getChildFile ("report.txt");
        // The last argument 1 replaces a value that is already set. Without it the chooser would
        // open in the real home folder.
        setenv ("HOME", sessionFolder.getFullPathName().toRawUTF8(), 1);
        setenv ("KESTRELO_COMPONENT_REPORT", reportFile.getFullPathName().toRawUTF8(), 1);
    }

    {
        // The host is declared after the initialiser and so is destroyed before it, while JUCE is
        // still running. The block also ends before the session folder is deleted, so nothing in
        // it is in use by then.
        juce::ScopedJuceInitialiser_GUI juce;
        Host host (bundle);

        if (what == "identity")      checkIdentity (host);
        else if (what == "audio")    checkAudio (host);
        else if (what == "state")    checkState (host);
        else if (what == "editor")   checkEditor (host);
        else if (what == "session")  checkSession (host);
        else if (what == "twoeditors") checkTwoEditors (host);
        else                         { std::printf ("unknown check %s\n", what.toRawUTF8()); return 2; }
    }

    // Empty for the other commands, which have no such folder. It is removed after failed checks
    // too; the pictures stay, as they are written to the path given by the caller.
    if (sessionFolder != juce::File())
        sessionFolder.deleteRecursively();

    std::printf ("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
