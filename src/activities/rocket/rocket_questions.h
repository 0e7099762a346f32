#pragma once
// One round of the letters exercise: the characters whose two cases the child pairs up.
#include <vector>

struct RocketQuestions {
  std::vector<char> Questions;
};
