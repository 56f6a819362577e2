#pragma once

#include <JuceHeader.h>

class PinToPinMatrix;

/** One cell of a connection's channel grid: the gain from source channel row to target
    channel col, with an optional delay line.

    A cell is active (it stands in its matrix's active cells and the transfer runs it) while
    it lies inside the matrix's current size and its gain is not 0 (a NaN counts as not 0),
    or the matrix is in mode 2. An active cell with a delay keeps a cleared line of that many
    samples; an inactive one keeps none.

    Everything but process runs on the message thread while rendering is held off.
*/
class PinToPin : public juce::ChangeBroadcaster
{
public:
    /** A cell of matrix at (row, col) with gain 0 and the matrix's delay for new cells. */
    PinToPin (PinToPinMatrix& matrix, int row, int col);
    ~PinToPin() override;

    /** Stores the gain; joins or leaves the active cells when the gain crosses 0. Sends a
        change message. */
    void setGain (float newGain);
    float getGain() const noexcept                       { return gain; }

    /** Stores the delay (samples, at least 0) and refreshes the activation. */
    void setDelay (int samples);
    int getDelay() const noexcept                        { return delay; }

    /** Joins or leaves the matrix's active cells (see the class description); an active cell
        starts again with a cleared line. */
    void refreshActivation();

    /** True while the cell stands in its matrix's active cells. */
    bool isActive() const noexcept                       { return active; }

    /** The delay line's length in samples (0 without a line). */
    int getLineLength() const noexcept                   { return line.getNumSamples(); }

    /** Delays n samples of in through the line and scales them by the gain, into out:
        written over out, or added to it when add is set. in may be out (not with add).
        Audio thread; allocates nothing. */
    void process (const float* in, float* out, int n, bool add) noexcept;

    const int row, col;

private:
    friend class PinToPinMatrix;

    PinToPinMatrix& matrix;
    float gain = 0.0f;
    int delay;
    bool active = false;
    juce::AudioBuffer<float> line { 1, 0 };
    int writePosition = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PinToPin)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PinToPin)
};

//==============================================================================
/** The channel grid of an audio connection: rows x cols cells (a fresh grid is the identity),
    and the list of its active cells, in the order in which they became active.

    Cells outside the current size stay allocated with their gains and come back when the
    grid grows again. The grid persists as "pins": "cols", "rows" and the gains as
    rows x cols 32-bit floats (row-major) in JUCE's base-64 form.

    Message thread, while rendering is held off; the transfer only reads the active cells.
*/
class PinToPinMatrix : public juce::ChangeBroadcaster
{
public:
    PinToPinMatrix();
    ~PinToPinMatrix() override;

    /** The largest row or column count a stored grid may name. */
    static constexpr int maxChannels = 64;

    /** Sets the current size, making missing cells (gain 1 on the diagonal, else 0) and
        refreshing every cell inside it. */
    void setSize (int rows, int cols);
    int getNumRows() const noexcept                      { return rows; }
    int getNumColumns() const noexcept                   { return cols; }

    /** Sets the delay of every cell of the current size; new cells keep getDelayForNewCells. */
    void setDelay (int samples);

    int getDelayForNewCells() const noexcept             { return delayForNewCells; }
    void setDelayForNewCells (int samples) noexcept      { delayForNewCells = juce::jmax (0, samples); }

    /** Mode 2 makes every cell of the current size active, whatever its gain. */
    void setMode (int newMode);
    int getMode() const noexcept                         { return mode; }

    /** The cell at (row, col) inside the current size, or nullptr. */
    PinToPin* getCell (int row, int col) const noexcept;

    /** The cells the transfer runs. */
    const juce::Array<PinToPin*>& getActiveCells() const noexcept  { return activeCells; }

    /** A new "pins" element holding the current grid. */
    std::unique_ptr<juce::XmlElement> createXml() const;

    /** Reads a "pins" element: the size (each count clamped to 0 .. its limit, and to
        maxChannels), then the gains. Gains are taken only when the block's size prefix is
        exactly the stored rows x cols x 4 bytes, and only for the cells whose four bytes
        the text really holds; the other cells keep their gains. False when the gains were
        refused. */
    bool readXml (const juce::XmlElement& element, int rowLimit = maxChannels, int colLimit = maxChannels);

private:
    friend class PinToPin;
    void setActive (PinToPin& cell, bool shouldBeActive);

    int rows = 0, cols = 0;
    int mode = 0;
    int delayForNewCells = 0;
    juce::OwnedArray<juce::OwnedArray<PinToPin>> cells;
    juce::Array<PinToPin*> activeCells;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PinToPinMatrix)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PinToPinMatrix)
};
