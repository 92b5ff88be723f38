// ObjectPoolType: the kinds of flying piece the reward effect draws from its pool.
#pragma once

enum class ObjectPoolType : int {
    Ruby = 0,
    Gold = 1,
};
