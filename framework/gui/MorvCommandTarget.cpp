/*
 * Lets a component say which commands it answers, how they are described and who is asked about
 * the rest. The deriving class fills commandIds in its constructor, and getAllCommands hands those
 * ids on. A question the class does not answer itself climbs from target to target through the
 * parent components. A class that does answer can call the static getStandardCommandInfo from its
 * own getCommandInfo.
 */
#include "MorvCommandTarget.h"

juce::ApplicationCommandTarget* MorvCommandTarget::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void MorvCommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray (commandIds);
}

void MorvCommandTarget::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // The climb ends at the first override that describes the id itself, or at a target with no
    // next one, where the command is marked disabled.
    if (auto* next = getNextCommandTarget())
        next->getCommandInfo (commandID, result);
    else
        result.setActive (false);
}

void MorvCommandTarget::getStandardCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    struct Entry
    {
        int id;
        const char* shortName;
        const char* description;
        const char* category;
        int keyCode;
        int modifiers;
    };

    using K = juce::KeyPress;
    using M = juce::ModifierKeys;

    // The texts are the program's own, spelled as users have always seen them.
    static const Entry table[] =
    {
        { removeCommand,           "remove",            "removes the currently selected items",                         "edit",      K::deleteKey, 0 },
        { selectAllCommand,        "select all",        "selects all items in current editor",                          "edit",      'A',          M::ctrlModifier },
        { saveCommand,             "save",              "saves content of selected editor",                             "file",      'S',          M::ctrlModifier },
        { saveAsCommand,           "save as",           "saves content of selected editor, always prompting for file",  "file",      'S',          M::ctrlModifier | M::shiftModifier },
        { newCommand,              "new",               "blanks the currently selected editor",                         "file",      'N',          M::ctrlModifier },
        { openCommand,             "open",              "loads content for selected editor from file",                  "file",      'O',          M::ctrlModifier },
        { groupCommand,            "group",             "group selected items",                                         "edit",      'Y',          M::ctrlModifier },
        { quitCommand,             "quit",              "quit",                                                         "file",      'Q',          M::ctrlModifier },
        { preferencesCommand,      "preferences",       "edit preferences",                                             "file",      'P',          M::ctrlModifier },
        { togglePlaybackCommand,   "toggle playback",   "toggles play / pause",                                         "transport", K::spaceKey,  0 },
        { toggleFullscreenCommand, "toggle fullscreen", "toggles fusslcreen",                                           "view",      K::F11Key,    0 },
    };

    // An id without a row, such as undoCommand (9), runs through the loop and leaves result
    // untouched. Id 6 stops at the row "save as" and gets 'S' with Ctrl and Shift.
    for (const auto& e : table)
    {
        if (e.id == commandID)
        {
            result.setInfo (e.shortName, e.description, e.category, 0);
            // Keys are appended and setInfo does not empty the list, so filling the same info
            // twice would list the key twice.
            result.addDefaultKeypress (e.keyCode, juce::ModifierKeys (e.modifiers));
            return;
        }
    }
}
