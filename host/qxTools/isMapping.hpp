#pragma once

namespace qxTools {

/// True when `key` stands for the type `T`. The library that owns a kind of key specialises it.
template <class T, class KeyType>
bool isMapping(const KeyType& key) = delete;

} // namespace qxTools
