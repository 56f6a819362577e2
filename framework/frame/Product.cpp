/*
 * Sets up a hosted product in its constructor, then moves its state between the live parameters
 * and the file "default.xml". Saving runs from the settings button through saveDefaultState and
 * writeDefaultState to createPreset; loading runs from loadDefaultState to presetSelected, which
 * takes the same tree apart. The frame is held by weak reference, so the methods that use it ask
 * getFrame and leave out its part on nullptr.
 */
#include "Product.h"
#include "DataFolders.h"
#include "DialogService.h"
#include "DocTool.h"
#include "FrameToolbar.h"
#include "MorvFrame.h"
#include "ParameterPropertyComp.h"
#include "ParameterSourceGUI.h"
#include "StatusBar.h"
#include "Translate.h"

Product::Product (MorvFrame& hostFrame, const juce::String& productName)
    : frame (&hostFrame)
{
    // The name comes first because getDataFolder and getDefaultStateFile build their paths from
    // it: the text table loaded below is looked up in the folder of that name.
    SimpleNamableObject::setName (productName);

    // The help texts: the maker's "help.txt", then the product's, which overrides it.
    initHelpPaths (this);

    uiState = std::make_unique<juce::XmlElement> ("uistate");

    const auto settingsFile = getCommonDataFolder().getChildFile ("config.xml");

    if (settingsFile.existsAsFile())
        settings = juce::parseXML (settingsFile);

    // A missing or unparsable file leaves settings null and openGL at its own default; a file
    // without the attribute also keeps the current value, which is passed as the fallback.
    if (settings != nullptr)
        openGL.setValue (settings->getBoolAttribute ("openGL", openGL.getValue() != 0.0) ? 1.0 : 0.0, nullptr);

    hostFrame.setProduct (this);

    Translate::getInstance()->loadTable (getDataFolder().getChildFile (Translate::getTableFileName()));

    // The descriptions are translated here, once, so the table must already be loaded and a later
    // change of table does not reach them.
    helpDelay.setDisplayName ("help delay");
    helpDelay.setDescription (Translate::getInstance()->translateText ("shared", "helpDelay"));
    openGL.setDisplayName ("openGL");
    openGL.setDescription (Translate::getInstance()->translateText ("shared", "openGL"));

    // The frame's own texts are looked up only now that the table is loaded.
    hostFrame.textTableLoaded();
}

Product::~Product()
{
    // Cleared before the members go, so that a pending menu answer or a settings button that
    // outlives the product finds nullptr instead of a half-destroyed object.
    masterReference.clear();
    frame = nullptr;
    settings.reset();
    uiState.reset();
}

MorvFrame* Product::getFrame()
{
    return frame.get();
}

juce::Component* Product::createStatusBar()
{
    return new StatusBar();
}

juce::Component* Product::createToolbar()
{
    if (auto* f = getFrame())
        return new FrameToolbar (*f);

    return nullptr;
}

juce::Component* Product::createEditor()
{
    return new ParameterSourceGUI (this);
}

juce::Rectangle<float> Product::getPreferredEditorSize()
{
    return { 0.0f, 0.0f, 900.0f, 556.2305908203125f };
}

double Product::getVersionNumber()
{
    const juce::String text ("1.9");

    // getDoubleValue stops quietly at the first character it cannot use, so "2b" would read as 2;
    // this test turns such text into -1 instead.
    if (! text.containsOnly ("0123456789.") || text.isEmpty())
        return -1.0;

    return text.getDoubleValue();
}

juce::File Product::getDataFolder()
{
    return getCommonDataFolder().getChildFile (getName());
}

juce::File Product::getDefaultStateFile()
{
    return getUserDataFolder().getChildFile (getName()).getChildFile ("default.xml");
}

//==============================================================================
std::unique_ptr<Preset> Product::createPreset (PresetListBase*, int xmlMode)
{
    // The version passes through float, so 1.9 arrives here as about 1.89999998; compare it with a
    // tolerance or as float.
    auto preset = std::make_unique<Preset> (getName(), (double) getVersion());

    if (auto* f = getFrame())
        f->getPluginParameters().addToXml (*preset, 1);

    openGL.addToParameterXml (*preset, xmlMode, {});
    preset->addChildElement (new juce::XmlElement (*uiState));
    return preset;
}

void Product::presetSelected (PresetListBase*, const juce::XmlElement& e, juce::UndoManager* history, int xmlMode)
{
    if (auto* f = getFrame())
        f->getPluginParameters().restoreFromXml (e, xmlMode, history);

    // The old element is destroyed here, so a reference obtained from getUIState must not be kept
    // across this call. Without a saved "uistate" the present one stays.
    if (auto* savedState = e.getChildByName ("uistate"))
        uiState = std::make_unique<juce::XmlElement> (*savedState);

    openGL.restoreFromParameterXml (e, xmlMode, history, {});
    // The product's own reader runs last and so finds the frame's parameters, the panel state and
    // openGL already restored.
    readXml (e, xmlMode, history);
}

//==============================================================================
void Product::saveDefaultState()
{
    const auto target = getDefaultStateFile();

    if (! target.existsAsFile())
    {
        writeDefaultState();
        return;
    }

    juce::PopupMenu menu;
    menu.addItem (1, "overwrite current settings?", true, false);

    // The answer may come after this method has returned, so the callback holds a weak reference
    // and checks it; a choice other than 1 writes nothing.
    juce::WeakReference<Product> self (this);

    DialogService::getCurrent().showMenu (std::move (menu), juce::PopupMenu::Options(),
                                          [self] (int choice)
                                          {
                                              if (choice == 1 && self != nullptr)
                                                  self->writeDefaultState();
                                          });
}

juce::Result Product::writeDefaultState()
{
    const auto target = getDefaultStateFile();

    // The steps run in a lambda called on the spot, so that each early return ends up at the
    // single failure message below.
    const auto result = [&]
    {
        auto preset = createPreset (nullptr, 1);
        addToParentXml (*preset, 0);

        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";
        const auto document = preset->toString (format);
        preset.reset();

        if (const auto made = target.getParentDirectory().createDirectory(); made.failed())
            return made;

        juce::TemporaryFile temp (target);

        {
            // The inner scope closes the stream before the temporary file replaces the target;
            // Windows can refuse to move a file that is still open.
            juce::FileOutputStream out (temp.getFile());

            if (! out.openedOk())
                return juce::Result::fail ("cannot write " + temp.getFile().getFullPathName() + ": " + out.getStatus().getErrorMessage());

            if (! out.writeText (document, false, false, nullptr))
                return juce::Result::fail ("cannot write " + temp.getFile().getFullPathName());

            // The stream buffers its output, so a full disk may show only at the flush; the status
            // is therefore read after it and before the target is touched.
            out.flush();

            if (out.getStatus().failed())
                return out.getStatus();
        }

        if (! temp.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("cannot replace " + target.getFullPathName());

        return juce::Result::ok();
    }();

    if (result.failed())
        DialogService::getCurrent().showMessage ("save current state as default",
                                                 "The default state could not be saved.\n" + result.getErrorMessage(),
                                                 nullptr);

    return result;
}

void Product::loadDefaultState()
{
    const auto file = getDefaultStateFile();

    if (! file.existsAsFile())
        return;

    // The base constructor does not call this: there, the virtual calls in presetSelected would
    // not reach a derived class's readXml. Called from the derived constructor, they do.
    if (auto e = juce::parseXML (file))
        presetSelected (nullptr, *e, nullptr, 0);
}

//==============================================================================
juce::Array<juce::PropertyComponent*> Product::getPropertyComponents()
{
    juce::Array<juce::PropertyComponent*> rows;

    if (auto* f = getFrame())
        rows.add (new ParameterPropertyComp (&f->getPower()));

    auto* save = new SafeDefaultButton (this);
    save->setComponentID ("SaveDefault");
    rows.add (save);

    if (auto* f = getFrame())
        rows.add (new ParameterPropertyComp (&f->getShowHelp()));

    rows.add (new ParameterPropertyComp (&helpDelay));

    // This row depends on the file and not on the parameter: openGL="0" in "config.xml" starts the
    // parameter off and hides its row, while a missing attribute or file leaves the row visible.
    if (settings == nullptr || settings->getBoolAttribute ("openGL", true))
        rows.add (new ParameterPropertyComp (&openGL));

    return rows;
}

Product::SafeDefaultButton::SafeDefaultButton (Product* p)
    : juce::ButtonPropertyComponent ("save current state as default", false),
      product (p)
{
    // Fetches the button's text through getButtonText, which reaches this class's "save" only now
    // that the base constructor has finished.
    refresh();
}

void Product::SafeDefaultButton::buttonClicked()
{
    if (auto* p = product.get())
        p->saveDefaultState();
}
