#pragma once
namespace engine {
class TypeRegistry;
}

// The reward objects the garage, select-toy and workshop pages place, and the select-toy and
// workshop pages.
void RegisterRewardTypes(engine::TypeRegistry& registry);
