#pragma once
namespace engine {
class TypeRegistry;
}

// The reward objects the garage, select-toy and workshop pages place.
void RegisterRewardTypes(engine::TypeRegistry& registry);
