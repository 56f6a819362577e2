#pragma once
#include <algorithm>
#include <vector>

namespace bench
{
    /** The median of the values (0 for none): the figure a benchmark reports, so that one
        scheduling delay of a loaded machine does not decide it. */
    inline double median (std::vector<double> values)
    {
        if (values.empty())
            return 0.0;

        std::sort (values.begin(), values.end());
        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }
}
