#pragma once

#include <JuceHeader.h>

class Kestrelo;

/** The "create DB" row of the settings page (id "ResetDB"): the user chooses a file name,
    which gets the extension ".db" and becomes the model's database (a new library when the
    file is new), as the undoable step "change db" of the history found for the row.
*/
class DBResetButton : public juce::ButtonPropertyComponent
{
public:
    explicit DBResetButton (Kestrelo* model);

    void buttonClicked() override;
    juce::String getButtonText() const override          { return "create DB"; }

    /** The database file for a chosen name: its extension, if any, replaced by ".db". */
    static juce::File databaseFileFor (const juce::File& chosen);

    /** Switches the model's database to file: in the history found for the row as "change db"
        when there is one, else directly. True when the database uses the file afterwards. */
    bool switchDatabase (const juce::File& file);

private:
    juce::WeakReference<Kestrelo> model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DBResetButton)
};
