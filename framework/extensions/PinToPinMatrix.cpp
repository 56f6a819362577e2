/*
 * Passes audio from source channels to target channels through a grid of cells, each with a gain
 * and an optional delay line used as a ring. Changes of gain, delay, mode or size can lead to
 * refreshActivation, which sizes the cell's line and joins or leaves the matrix's active list
 * through setActive. That list holds plain pointers to cells the grid owns, and each cell's active
 * flag mirrors its place there. The XML methods store the size and the gains, so delays and the
 * mode do not come back by reading.
 */
#include "PinToPinMatrix.h"

PinToPin::PinToPin (PinToPinMatrix& owner, int cellRow, int cellCol)
    : row (cellRow), col (cellCol), matrix (owner), delay (owner.getDelayForNewCells())
{
}

PinToPin::~PinToPin()
{
    masterReference.clear();
}

void PinToPin::setGain (float newGain)
{
    // A change from 0.5 to 0.7 does not cross and keeps the samples in the delay line, while 0 to
    // 0.5 does and starts with a cleared line.
    const bool crossesZero = (gain == 0.0f) != (newGain == 0.0f);
    gain = newGain;

    if (crossesZero)
        refreshActivation();

    sendChangeMessage();
}

void PinToPin::setDelay (int samples)
{
    delay = juce::jmax (0, samples);
    refreshActivation();
}

void PinToPin::refreshActivation()
{
    const bool inside = row < matrix.getNumRows() && col < matrix.getNumColumns();

    if (inside && (gain != 0.0f || matrix.getMode() == 2))
    {
        // The position goes back to 0 before the line may shrink, as process takes length -
        // writePosition as the room left and needs it above 0.
        writePosition = 0;
        matrix.setActive (*this, true);

        if (line.getNumChannels() != 1 || line.getNumSamples() != delay)
            line.setSize (1, delay);

        line.clear();
        return;
    }

    matrix.setActive (*this, false);

    if (line.getNumChannels() != 1 || line.getNumSamples() != 0)
        line.setSize (1, 0);
}

void PinToPin::process (const float* in, float* out, int n, bool add) noexcept
{
    const int length = line.getNumSamples();
    const bool scale = gain != 1.0f;

    // Without a delay the work is direct; in place at gain 1 there is nothing to do and no branch
    // runs.
    if (length <= 0 || delay <= 0)
    {
        if (add)
        {
            if (scale)  juce::FloatVectorOperations::addWithMultiply (out, in, gain, n);
            else        juce::FloatVectorOperations::add (out, in, n);
        }
        else if (scale)
        {
            juce::FloatVectorOperations::multiply (out, in, gain, n);
        }
        else if (in != out)
        {
            juce::FloatVectorOperations::copy (out, in, n);
        }

        return;
    }

    auto* cell = line.getWritePointer (0);

    // The line is walked in contiguous runs: each run hands out the samples it holds and
    // keeps the run's new ones. In place, that is an exchange of the two ranges.
    for (int i = 0; i < n;)
    {
        // With a line of 5, position 3 and n = 4, the first run takes 2 samples and wraps to 0,
        // and the second takes 2 and leaves the position at 2.
        const int run = juce::jmin (n - i, length - writePosition);
        auto* held = cell + writePosition;

        if (add)
        {
            if (scale)  juce::FloatVectorOperations::addWithMultiply (out + i, held, gain, run);
            else        juce::FloatVectorOperations::add (out + i, held, run);

            // The new samples go in after the held ones have been read, so what is read on the
            // next time round is length samples old.
            juce::FloatVectorOperations::copy (held, in + i, run);
        }
        else if (in == out)
        {
            std::swap_ranges (held, held + run, out + i);

            if (scale)
                juce::FloatVectorOperations::multiply (out + i, gain, run);
        }
        else
        {
            if (scale)  juce::FloatVectorOperations::multiply (out + i, held, gain, run);
            else        juce::FloatVectorOperations::copy (out + i, held, run);

            juce::FloatVectorOperations::copy (held, in + i, run);
        }

        i += run;
        writePosition = (writePosition + run) % length;
    }
}

//==============================================================================
PinToPinMatrix::PinToPinMatrix() = default;

PinToPinMatrix::~PinToPinMatrix()
{
    activeCells.clear();
    masterReference.clear();
}

void PinToPinMatrix::setActive (PinToPin& cell, bool shouldBeActive)
{
    if (shouldBeActive)
        activeCells.addIfNotAlreadyThere (&cell);
    else
        activeCells.removeAllInstancesOf (&cell);

    cell.active = shouldBeActive;
}

void PinToPinMatrix::setSize (int newRows, int newCols)
{
    // Cells that fall outside the new size are not visited below, so their flags are cleared here,
    // together with the list.
    for (auto* c : activeCells)
        c->active = false;

    activeCells.clear();
    rows = juce::jmax (0, newRows);
    cols = juce::jmax (0, newCols);

    for (int r = 0; r < rows; ++r)
    {
        auto* line = r < cells.size() ? cells.getUnchecked (r) : cells.add (new juce::OwnedArray<PinToPin>());

        for (int c = 0; c < cols; ++c)
        {
            if (c < line->size())
            {
                line->getUnchecked (c)->refreshActivation();
                continue;
            }

            auto* cell = line->add (new PinToPin (*this, r, c));

            // The new sizes are already set, so the change from 0 to 1 finds the cell inside the
            // grid and makes it active.
            if (r == c)
                cell->setGain (1.0f);
        }
    }

    sendChangeMessage();
}

void PinToPinMatrix::setDelay (int samples)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            getCell (r, c)->setDelay (samples);
}

void PinToPinMatrix::setMode (int newMode)
{
    mode = newMode;

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            getCell (r, c)->refreshActivation();

    sendChangeMessage();
}

PinToPin* PinToPinMatrix::getCell (int row, int col) const noexcept
{
    if (! juce::isPositiveAndBelow (row, rows) || ! juce::isPositiveAndBelow (col, cols))
        return nullptr;

    auto* line = cells[row];
    return line != nullptr ? (*line)[col] : nullptr;
}

std::unique_ptr<juce::XmlElement> PinToPinMatrix::createXml() const
{
    auto e = std::make_unique<juce::XmlElement> ("pins");
    e->setAttribute ("cols", cols);
    e->setAttribute ("rows", rows);

    // Row-major: a 2 x 2 identity gives the floats 1, 0, 0, 1, which the text carries behind the
    // byte count "16" and a dot.
    juce::MemoryBlock gains ((size_t) rows * (size_t) cols * sizeof (float), true);
    auto* g = static_cast<float*> (gains.getData());

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g[r * cols + c] = getCell (r, c)->getGain();

    e->addTextElement (gains.toBase64Encoding());
    return e;
}

bool PinToPinMatrix::readXml (const juce::XmlElement& element, int rowLimit, int colLimit)
{
    // The stored counts index the stored gains; the size taken is bounded by the ports (or
    // maxChannels), so a damaged element can neither size a huge grid nor a huge block.
    const int storedCols = element.getIntAttribute ("cols", cols);
    const int storedRows = element.getIntAttribute ("rows", rows);
    const int maxRows = juce::jlimit (0, maxChannels, rowLimit);
    const int maxCols = juce::jlimit (0, maxChannels, colLimit);

    // This runs before the checks below, so an element whose gains are refused still sets the
    // size.
    setSize (juce::jlimit (0, maxRows, storedRows), juce::jlimit (0, maxCols, storedCols));

    if (! juce::isPositiveAndNotGreaterThan (storedRows, maxChannels)
        || ! juce::isPositiveAndNotGreaterThan (storedCols, maxChannels))
        return false;

    const auto* text = element.getFirstChildElement();
    const auto encoded = text != nullptr ? text->getText() : juce::String();
    const int dot = encoded.indexOfChar ('.');
    const auto prefix = encoded.substring (0, juce::jmax (0, dot));
    const auto expectedBytes = (size_t) storedRows * (size_t) storedCols * sizeof (float);

    // The decoder sizes its block from this prefix, so it is checked first: 2 x 2 cells need "16".
    if (dot <= 0 || ! prefix.containsOnly ("0123456789") || prefix.length() > 9
        || (size_t) prefix.getLargeIntValue() != expectedBytes)
        return false;

    // Six bits per character of the base-64 alphabet ('+' .. 'z'), as the decoder counts them.
    size_t bits = 0;

    for (auto p = encoded.getCharPointer() + dot + 1; ! p.isEmpty(); ++p)
        if (*p >= '+' && *p <= 'z')
            bits += 6;

    juce::MemoryBlock gains;

    if (! gains.fromBase64Encoding (encoded))
        return false;

    // The decoded block is as long as the prefix says even when the text is short. Ten characters
    // carry 60 bits, so 7 whole bytes, and only the first gain is taken.
    const auto decodedBytes = juce::jmin (gains.getSize(), bits / 8);
    const auto* g = static_cast<const float*> (gains.getData());

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            // The stride is the stored width: with 3 stored columns cut to 2, cell (1, 0) is still
            // gain 3.
            const auto index = (size_t) (r * storedCols + c);

            if (r < storedRows && c < storedCols && (index + 1) * sizeof (float) <= decodedBytes)
            {
                float gain;
                std::memcpy (&gain, g + index, sizeof (float));
                getCell (r, c)->setGain (gain);
            }
        }

    return true;
}
