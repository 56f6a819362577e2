#pragma once

#include <JuceHeader.h>

/** The framework's application command target: it keeps the ids of the commands a component
    answers for and describes them from one table shared by every target.

    The table (getStandardCommandInfo):

    | id | short name          | category    | default key  |
    |----|---------------------|-------------|--------------|
    | 3  | "remove"            | "edit"      | Delete       |
    | 4  | "select all"        | "edit"      | Ctrl+A       |
    | 5  | "save"              | "file"      | Ctrl+S       |
    | 6  | "save as"           | "file"      | Ctrl+Shift+S |
    | 7  | "new"               | "file"      | Ctrl+N       |
    | 8  | "open"              | "file"      | Ctrl+O       |
    | 11 | "group"             | "edit"      | Ctrl+Y       |
    | 12 | "quit"              | "file"      | Ctrl+Q       |
    | 13 | "preferences"       | "file"      | Ctrl+P       |
    | 14 | "toggle playback"   | "transport" | Space        |
    | 15 | "toggle fullscreen" | "view"      | F11          |

    Undo (9) and redo (10) are described by the frame editor, which knows its history; the
    undo/redo bar has ids of its own (200, 201).
*/
class MorvCommandTarget : public juce::ApplicationCommandTarget
{
public:
    /** The command ids of the table and of the editors. */
    enum CommandIds
    {
        removeCommand = 3,
        selectAllCommand = 4,
        saveCommand = 5,
        saveAsCommand = 6,
        newCommand = 7,
        openCommand = 8,
        undoCommand = 9,
        redoCommand = 10,
        groupCommand = 11,
        quitCommand = 12,
        preferencesCommand = 13,
        togglePlaybackCommand = 14,
        toggleFullscreenCommand = 15,
        historyUndoCommand = 200,
        historyRedoCommand = 201
    };

    MorvCommandTarget() = default;
    ~MorvCommandTarget() override = default;

    /** The nearest parent component that is a command target (the deriving class must be a
        juce::Component; none otherwise). */
    juce::ApplicationCommandTarget* getNextCommandTarget() override;

    /** Appends the target's ids. */
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;

    /** Asks the next command target; without one the info is marked disabled. */
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;

    /** Fills short name, description, category, flags 0 and the one default key of a table id;
        any other id leaves the info as it was. */
    static void getStandardCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result);

    /** The ids this target answers, in order. */
    const juce::Array<juce::CommandID>& getCommandIds() const noexcept   { return commandIds; }

protected:
    /** The ids the deriving class answers, appended in its constructor. */
    juce::Array<juce::CommandID> commandIds;

private:
    JUCE_DECLARE_NON_COPYABLE (MorvCommandTarget)
};
