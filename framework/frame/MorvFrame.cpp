/*
 * Forwards a host's calls to one owned product and answers with defaults while none is attached.
 * The bus layout and the supported layouts are both parsed from the channel text. createStateXml
 * and restoreStateXml are a pair and must agree on attribute names and on the place of the key
 * mappings. Those mappings need a command manager, which is made late, so a restored set waits in
 * pendingKeyMappings until registerKeyCommands applies it.
 */
#include "MorvFrame.h"
#include "ScopedMessageThreadLock.h"
#include "AudioFormatManagerEx.h"
#include "MorvFrameGUI.h"
#include "Product.h"
#include "PresetListBase.h"
#include "Translate.h"
#include "XmlNumber.h"

namespace
{
    /** The entries of the channel text, "__" separating them. */
    juce::StringArray channelTextEntries()
    {
        // addTokens treats each character of its separator text as a separator of its own, so "__"
        // first becomes ";". "2_2__1_1" then gives "2_2" and "1_1".
        juce::StringArray tokens;
        tokens.addTokens (MorvFrame::getChannelText().replace ("__", ";"), ";", {});
        return tokens;
    }

    /** The input and output channel counts of one entry ("2_2"). */
    std::pair<int, int> channelCounts (const juce::String& entry)
    {
        juce::StringArray parts;
        parts.addTokens (entry, "_", {});
        // An index past the end gives an empty string, which reads as 0, so an entry "2" would
        // mean two inputs and no output.
        return { parts[0].getIntValue(), parts[1].getIntValue() };
    }
}

juce::AudioProcessor::BusesProperties MorvFrame::buildBusLayout()
{
    const auto counts = channelCounts (channelTextEntries()[0]);
    BusesProperties buses;

    // Counts are halved into stereo buses: "2_2" gives one bus each way, while an odd channel left
    // over gets no bus.
    for (int i = 0; i < counts.first / 2; ++i)
        buses.addBus (true, "input" + juce::String (i + 1), juce::AudioChannelSet::stereo(), i == 0);

    for (int i = 0; i < counts.second / 2; ++i)
        buses.addBus (false, "output" + juce::String (i + 1), juce::AudioChannelSet::stereo(), i == 0);

    return buses;
}

//==============================================================================
MorvFrame::MorvFrame()
    : AudioProcessorLight (buildBusLayout())
{
    history = std::make_unique<MorvHistory> (&lock);

    power = std::make_unique<OnOffParameter> ("power", true);
    power->setIconName ("power");

    showHelp = std::make_unique<OnOffParameter> ("showHelp", false);
    showHelp->setIconName ("help");

    // The description of "power" comes from the text table, which the product loads; until
    // then (and without a product) it stays empty. See textTableLoaded.

    contextEditors.setCurrentScene (&contextEditorScene);
    numInputChannels = 2;

    AudioFormatManagerEx::getInstance()->registerBasicFormatsIfNone();

    fullScreen = false;
    guiw = defaultGuiW;
    guih = defaultGuiH;

    history->clearHistory();
}

MorvFrame::~MorvFrame()
{
    // Holders of weak references (the product among them) see no frame from here on.
    masterReference.clear();

    // The menu-bar base class would otherwise detach from the manager in its own destructor, which
    // runs after the commandManager member is gone.
    setApplicationCommandManagerToWatch (nullptr);

    {
        // A host may delete the plug-in on a thread of its own: the product's notices and
        // timers belong to the message thread, which must not run them meanwhile.
        const ScopedMessageThreadLock messageThread;
        // The product goes before the history and the switches, which can be reached through the
        // frame for as long as it lives.
        product.reset();
    }

    history.reset();
    showHelp.reset();
    power.reset();
}

//==============================================================================
void MorvFrame::setProduct (Product* newProduct)
{
    // Without this check, storing the present product again would delete it through old and leave
    // a dangling pointer.
    if (newProduct == product.get())
        return;

    // While the old product's destructor runs, getProduct already answers the new one.
    std::unique_ptr<Product> old (product.release());
    product.reset (newProduct);
    old.reset();
}

void MorvFrame::setBypassed (bool shouldBypass)
{
    if (isBypassed() == shouldBypass)
        return;

    // The switch holds the opposite of the argument: setBypassed (true) stores 0.0, the value
    // isBypassed compares with.
    power->setValue (shouldBypass ? 0.0 : 1.0, nullptr);
    sendChangeMessage();
}

bool MorvFrame::resetFrame()
{
    sendSynchronousChangeMessage();

    if (product != nullptr)
        product->reset();

    // Clearing follows the product's reset, so that no step recorded before or during it can be
    // undone.
    history->clearHistory();
    sendSynchronousChangeMessage();
    return true;
}

void MorvFrame::fitEditorSizeToDisplays (const juce::Displays& displays)
{
    // Both sizes must match, and a restored size of exactly 900 by 556 also counts as not chosen.
    if (guiw == defaultGuiW && guih == defaultGuiH && product != nullptr)
    {
        if (auto* main = displays.getPrimaryDisplay())
        {
            const auto wanted = product->getEditorSizeForDisplay (*main, { guiw, guih });
            setGuiW (wanted.x);
            setGuiH (wanted.y);
        }
    }

    juce::Rectangle<int> largest;

    // The areas are multiplied in 64 bits so that they cannot overflow. Of displays with equal
    // areas the first one wins.
    for (auto& display : displays.displays)
        if ((juce::int64) display.userArea.getWidth() * display.userArea.getHeight()
              > (juce::int64) largest.getWidth() * largest.getHeight())
            largest = display.userArea;

    // Without displays the size stays as it is. A width of 900 on a user area 800 wide becomes
    // 800, but the setters still keep the lower limit of 100.
    if (! largest.isEmpty())
    {
        setGuiW (juce::jmin (guiw, largest.getWidth()));
        setGuiH (juce::jmin (guih, largest.getHeight()));
    }
}

//==============================================================================
juce::ApplicationCommandManager& MorvFrame::getCommandManager()
{
    if (commandManager == nullptr)
    {
        commandManager = std::make_unique<juce::ApplicationCommandManager>();
        // Watching the manager lets the menu bar follow changes of its commands. The destructor
        // ends this.
        setApplicationCommandManagerToWatch (commandManager.get());
    }

    return *commandManager;
}

void MorvFrame::registerKeyCommands (juce::ApplicationCommandTarget& editor, const juce::Array<juce::CommandID>& keyedCommands)
{
    auto& commands = getCommandManager();
    commands.setFirstCommandTarget (&editor);

    for (auto commandId : keyedCommands)
    {
        // Registered commands outlive an editor, so a later one adds only what is missing,
        // although it does become the first target.
        if (commands.getCommandForID (commandId) == nullptr)
        {
            juce::ApplicationCommandInfo info (commandId);
            editor.getCommandInfo (commandId, info);
            commands.registerCommand (info);
        }
    }

    // This comes after the registration because JUCE drops mappings of commands it does not know.
    // The move empties pendingKeyMappings, so a restored set is applied once.
    if (auto keys = std::move (pendingKeyMappings))
        commands.getKeyMappings()->restoreFromXml (*keys);
}

// For a plug-in the text is entry 14 of whichever section is current in Translate at the time of
// this call.
void MorvFrame::textTableLoaded()
{
    // Around the standalone program there is no host whose audio could pass through.
    if (wrapperType == wrapperType_Standalone)
        power->setDescription (Translate::getInstance()->translateText ("shared", "powerStandalone"));
    else
        power->setDescription (Translate::getInstance()->lookupInCurrentSection (14));
}

//==============================================================================
const juce::String MorvFrame::getName() const
{
    return product != nullptr ? product->getName() : juce::String ("unnamed");
}

void MorvFrame::prepareToPlay (double newSampleRate, int newBlockSize)
{
    if (product != nullptr)
        product->prepareToPlay (newSampleRate, newBlockSize);
}

void MorvFrame::releaseResources()
{
    if (product != nullptr)
        product->releaseResources();
}

juce::AudioProcessorEditor* MorvFrame::createEditor()
{
    return new MorvFrameGUI (*this);
}

const juce::String MorvFrame::getProgramName (int)
{
    return getName();
}

bool MorvFrame::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto entries = channelTextEntries();
    // A direction without buses counts as 0 channels. With "2_2__1_1", two in and two out or one
    // in and one out are accepted, but two in and one out are refused.
    const int in = layout.inputBuses.isEmpty() ? 0 : layout.getMainInputChannels();
    const int out = layout.outputBuses.isEmpty() ? 0 : layout.getMainOutputChannels();

    for (int i = entries.size(); --i >= 0;)
    {
        const auto counts = channelCounts (entries[i]);

        if (in == counts.first && out == counts.second)
            return true;
    }

    return false;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> MorvFrame::createStateXml()
{
    // The tag follows the product's name. restoreStateXml does not look at it, so a state saved
    // under another name can still be read.
    auto root = std::make_unique<juce::XmlElement> (getName());

    // Before the command manager exists the mappings of a restored state are kept as they
    // came; a frame without either has the default set.
    std::unique_ptr<juce::XmlElement> keys;

    // The argument true makes JUCE write only the differences from the default key set.
    if (commandManager != nullptr)
        keys = commandManager->getKeyMappings()->createXml (true);
    else if (pendingKeyMappings != nullptr)
        keys = std::make_unique<juce::XmlElement> (*pendingKeyMappings);
    else
    {
        keys = std::make_unique<juce::XmlElement> ("KEYMAPPINGS");
        keys->setAttribute ("basedOnDefaults", 1);
    }

    // The mappings must stay the first child, since restoreStateXml looks for them there. The root
    // takes ownership of the released element.
    root->addChildElement (keys.release());

    root->setAttribute ("instanceid", getIdText());
    root->setAttribute ("guiw", guiw);
    root->setAttribute ("guih", guih);
    root->setAttribute ("bypassed", isBypassed() ? "1" : "0");

    showHelp->addToParameterXml (*root, 0, {});

    if (product != nullptr)
        product->getHelpDelay().addToParameterXml (*root, 0, {});

    root->setAttribute ("version", xmlNumberText (product != nullptr ? (double) product->getVersion() : 0.0));

    // A preset list takes the place of the plain parameters here, and restoreStateXml chooses by
    // the same condition.
    if (product != nullptr && product->getPresetList() != nullptr)
        product->getPresetList()->addToParentXml (*root, 0);
    else
        getPluginParameters().addToXml (*root, 0);

    if (product != nullptr)
        product->writeXml (*root, 0);

    return root;
}

void MorvFrame::restoreStateXml (const juce::XmlElement& state)
{
    // Sizes from a host are clamped: a damaged or foreign state must not ask for an editor of
    // no size or of millions of pixels. An opening editor also keeps within the displays.
    guiw = limitEditorSize (state.getIntAttribute ("guiw", guiw));
    // A missing attribute keeps the present height, while 0 becomes 100 and 100000 becomes 4096.
    guih = limitEditorSize (state.getIntAttribute ("guih", guih));

    showHelp->restoreFromParameterXml (state, 0, nullptr, {});

    if (product != nullptr)
        product->getHelpDelay().restoreFromParameterXml (state, 0, nullptr, {});

    setBypassed (state.getBoolAttribute ("bypassed", isBypassed()));

    // Without a stored id the frame's own text is used, so the comparison below finds no
    // difference and the id stays.
    const juce::Uuid restoredId (state.getStringAttribute ("instanceid", getIdText()));

    if (restoredId != getId())
        setId (restoredId);

    // The host's blocks are not processed from here until the matching call below, so none is
    // rendered with half the parameters restored.
    suspendProcessing (true);

    // An existing manager takes the mappings at once. Otherwise a copy is kept, because the state
    // belongs to the caller.
    if (auto* first = state.getFirstChildElement())
    {
        if (commandManager != nullptr)
            commandManager->getKeyMappings()->restoreFromXml (*first);
        else if (first->hasTagName ("KEYMAPPINGS"))
            pendingKeyMappings = std::make_unique<juce::XmlElement> (*first);
    }

    if (product != nullptr && product->getPresetList() != nullptr)
    {
        product->getPresetList()->restoreFromParentXml (state, 0, nullptr);
    }
    else
    {
        getPluginParameters().restoreFromXml (state, 0, nullptr);

        if (product != nullptr)
            product->readXml (state, 0, nullptr);
    }

    suspendProcessing (false);

    // Older undo steps refer to values from before the restore, so they are dropped once
    // everything has been read.
    history->clearHistory();
    sendChangeMessage();
}

//==============================================================================
juce::StringArray MorvFrame::getMenuBarNames()
{
    // Categories come from registered commands, so the bar stays empty until registerKeyCommands
    // has run.
    return commandManager != nullptr ? commandManager->getCommandCategories() : juce::StringArray();
}

juce::PopupMenu MorvFrame::getMenuForIndex (int, const juce::String& menuName)
{
    juce::PopupMenu menu;

    // The menu is found by its name alone. Its items are tied to the manager, which invokes the
    // chosen command itself, so menuItemSelected has nothing to do.
    if (commandManager != nullptr)
        for (auto commandId : commandManager->getCommandsInCategory (menuName))
            if (auto* info = commandManager->getCommandForID (commandId))
                menu.addCommandItem (commandManager.get(), commandId, info->shortName);

    return menu;
}
