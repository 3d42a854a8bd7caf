#pragma once
// Builder of two-level arrays, indexed [x][y].
#include <optional>
#include <vector>

namespace tavor {

class ArrayUtil {
public:
    ArrayUtil() = default;

    // `width` arrays of `height` default elements; none when either size is
    // 0 or negative.
    template <class T>
    static std::optional<std::vector<std::vector<T>>> New(int width, int height) {
        if (width <= 0 || height <= 0) {
            return std::nullopt;
        }
        return std::vector<std::vector<T>>(static_cast<std::size_t>(width),
                                           std::vector<T>(static_cast<std::size_t>(height), T{}));
    }
};

}  // namespace tavor
