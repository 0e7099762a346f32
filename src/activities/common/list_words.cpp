/*
 * Holds the word and letter data of the activities in one function-local static and hands out
 * references into it. The small builder functions at the top let the tables be written one row per
 * task, and the animal class turns a bare name into image and sound names. The accessors at the
 * end go through Instance(), so whichever is called first builds all the tables. The references
 * are mutable: a change made through one is seen by later readers until the program ends.
 */
#include "activities/common/list_words.h"

#include <algorithm>
#include <stdexcept>

namespace {
// An empty string counts as blank too, because all_of is true for an empty range; the SkateAnimal
// constructor relies on that to reject both cases with one test.
bool IsBlank(const std::string& s) {
  // The range from \t to \r takes in tab, newline, vertical tab, form feed and carriage return.
  // Bytes of 128 and up lie outside it, so a non-ASCII letter is not blank.
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// All four parameters are chars, so a swapped pair still compiles. The answer comes last and
// repeats one of the faces: Cube('p', 'c', 'n', 'c') has its answer on the right face.
MakeWordCube Cube(char left, char right, char back, char answer) {
  MakeWordCube cube;
  cube.Left = left;
  cube.Right = right;
  cube.Back = back;
  cube.Answer = answer;
  return cube;
}

// The cubes must come in the order of the word's letters, since nothing here compares the two.
MakeWordTask Task(std::string word, std::vector<MakeWordCube> cubes) {
  MakeWordTask task;
  task.Word = std::move(word);
  task.Cubes = std::move(cubes);
  return task;
}

// The wrong onsets come before the correct ones, and both have the same type, so swapping them
// compiles and turns the family's answers around.
WordFamily Family(std::string suffix, std::vector<std::string> wrong, std::vector<std::string> correct) {
  WordFamily family;
  family.FamilySuffix = std::move(suffix);
  family.WrongLetters = std::move(wrong);
  family.CorrectLetters = std::move(correct);
  return family;
}
}  // namespace

// The test reads the member, not the parameter, whose text has already been moved away. A blank
// name in the table below would make the first access to any of the collections throw.
SkateAnimal::SkateAnimal(std::string name) : _name(std::move(name)) {
  if (IsBlank(_name)) throw std::invalid_argument("Attention! Wrong name of animal! " + _name);
}

// The name goes into the asset name unchanged, including its case: "cat" gives
// "image_head_cat_al". Renaming an animal therefore needs matching images and sounds.
std::string SkateAnimal::GetHeadImageName() const { return "image_head_" + _name + "_al"; }
std::string SkateAnimal::GetHelmetCaptionImageName() const { return "image_helmet_" + _name + "_al"; }
std::string SkateAnimal::GetOnSkateImageName() const { return "image_skate_" + _name + "_al"; }
std::string SkateAnimal::GetInHelmetImageName() const { return "image_skate_helmet_" + _name + "_al"; }
// Unlike the image names, the sound names end with the animal's name and take no closing part.
std::string SkateAnimal::GetSoundName() const { return std::string(SoundName::TryReadingWordHeadPrefix) + _name; }
std::string SkateAnimal::GetInHelmetSoundName() const {
  return std::string(SoundName::TryReadingWordHelmetsPrefix) + _name;
}

// The prefix is passed first, but the suffix member is declared first and so is initialized first.
// Each member moves from its own parameter, so that order does no harm.
SuffixPrefixPair::SuffixPrefixPair(std::string prefix, std::string suffix)
    : _suffix(std::move(suffix)), _prefix(std::move(prefix)) {}

// All six collections come into being together, in this order, on the first touch of any of them.
struct ListWords::Collections {
  // The first eleven words are the names in AnimalsList, in the same order.
  std::vector<std::string> LearnToBlendList{
      "ant", "bat", "cat", "dog", "fox", "hen", "elk", "pig", "ram", "rat",
      "yak", "bed", "box", "bug", "bus", "can", "cup", "fan", "fig", "fix",
      "hat", "jam", "jet", "lid", "log", "man", "map", "men", "mom", "mop",
      "net", "nut", "pan", "pen", "pin", "pot", "rug", "six", "sun", "ten",
      "van", "web",
  };
  // Each entry passes through the constructor's blank check while the collections are being built.
  std::vector<SkateAnimal> AnimalsList{
      SkateAnimal("ant"), SkateAnimal("bat"), SkateAnimal("cat"), SkateAnimal("dog"), SkateAnimal("fox"), SkateAnimal("hen"),
      SkateAnimal("elk"), SkateAnimal("pig"), SkateAnimal("ram"), SkateAnimal("rat"), SkateAnimal("yak"),
  };
  // In each row the cubes' answers, read left to right, spell the word: the "hand" cubes answer h,
  // a, n, d. The other faces can spell real words as well: the "cat" cubes can show p, e, n, so a
  // row is solved by its answers and not by any valid word.
  std::vector<MakeWordTask> MakeWordTasksList{
      Task("cat", {Cube('p', 'c', 'n', 'c'), Cube('o', 'e', 'a', 'a'), Cube('t', 'n', 'd', 't')}),
      Task("dog", {Cube('d', 'c', 'n', 'd'), Cube('e', 'o', 'a', 'o'), Cube('t', 'n', 'g', 'g')}),
      Task("net", {Cube('p', 'c', 'n', 'n'), Cube('e', 'o', 'a', 'e'), Cube('k', 't', 'd', 't')}),
      Task("hand", {Cube('p', 'h', 'n', 'h'), Cube('o', 'e', 'a', 'a'), Cube('r', 'n', 'd', 'n'), Cube('t', 'l', 'd', 'd')}),
      Task("crab", {Cube('k', 'c', 'n', 'c'), Cube('o', 'r', 'a', 'r'), Cube('a', 'n', 'd', 'a'), Cube('t', 'l', 'b', 'b')}),
      Task("bag", {Cube('b', 't', 'n', 'b'), Cube('o', 'e', 'a', 'a'), Cube('r', 'g', 'd', 'g')}),
      Task("nut", {Cube('b', 'n', 'c', 'n'), Cube('o', 'e', 'u', 'u'), Cube('t', 'g', 'd', 't')}),
      Task("rug", {Cube('b', 't', 'r', 'r'), Cube('u', 'e', 'a', 'u'), Cube('r', 'g', 'd', 'g')}),
      Task("fan", {Cube('f', 't', 'c', 'f'), Cube('o', 'e', 'a', 'a'), Cube('r', 'l', 'n', 'n')}),
      Task("bed", {Cube('z', 'b', 'c', 'b'), Cube('o', 'e', 'u', 'e'), Cube('d', 'l', 'k', 'd')}),
      Task("ten", {Cube('z', 'm', 't', 't'), Cube('o', 'e', 'u', 'e'), Cube('r', 'n', 'k', 'n')}),
      Task("box", {Cube('b', 'm', 'c', 'b'), Cube('a', 'e', 'o', 'o'), Cube('r', 'x', 'k', 'x')}),
      Task("hat", {Cube('h', 'f', 'c', 'h'), Cube('g', 'a', 'u', 'a'), Cube('r', 'l', 't', 't')}),
      Task("pen", {Cube('z', 'm', 'p', 'p'), Cube('e', 'o', 'u', 'e'), Cube('r', 'n', 'k', 'n')}),
      Task("six", {Cube('s', 'm', 'c', 's'), Cube('b', 'o', 'i', 'i'), Cube('x', 'l', 'k', 'x')}),
      Task("bus", {Cube('z', 'b', 'c', 'b'), Cube('b', 'u', 'a', 'u'), Cube('s', 'l', 'k', 's')}),
      Task("bug", {Cube('z', 'm', 'b', 'b'), Cube('b', 'o', 'u', 'u'), Cube('g', 'l', 'k', 'g')}),
      Task("sled", {Cube('d', 's', 'n', 's'), Cube('o', 'l', 'a', 'l'), Cube('r', 'e', 'd', 'e'), Cube('t', 'l', 'd', 'd')}),
      Task("vest", {Cube('v', 't', 'n', 'v'), Cube('e', 'r', 'a', 'e'), Cube('a', 's', 'd', 's'), Cube('t', 'l', 'b', 't')}),
      Task("melt", {Cube('b', 'm', 'n', 'm'), Cube('o', 'e', 'a', 'e'), Cube('l', 'g', 'd', 'l'), Cube('j', 'g', 't', 't')}),
      Task("leg", {Cube('l', 't', 'n', 'l'), Cube('o', 'e', 'a', 'e'), Cube('g', 'n', 'd', 'g')}),
      Task("crib", {Cube('c', 't', 'n', 'c'), Cube('o', 'l', 'r', 'r'), Cube('r', 'i', 'd', 'i'), Cube('k', 'l', 'b', 'b')}),
      Task("grin", {Cube('v', 't', 'g', 'g'), Cube('e', 'r', 'a', 'r'), Cube('a', 'i', 'd', 'i'), Cube('n', 'l', 'b', 'n')}),
      Task("gift", {Cube('b', 'g', 'n', 'g'), Cube('o', 'i', 'a', 'i'), Cube('f', 'g', 'd', 'f'), Cube('j', 'g', 't', 't')}),
      Task("stop", {Cube('s', 't', 'n', 's'), Cube('o', 'e', 't', 't'), Cube('m', 'n', 'o', 'o'), Cube('g', 'y', 'p', 'p')}),
      Task("top", {Cube('c', 't', 'n', 't'), Cube('o', 'l', 'r', 'o'), Cube('r', 'p', 'd', 'p')}),
      Task("drum", {Cube('d', 'f', 'g', 'd'), Cube('r', 'p', 'a', 'r'), Cube('a', 'u', 'd', 'u'), Cube('n', 'l', 'm', 'm')}),
      Task("jump", {Cube('j', 'g', 'f', 'j'), Cube('o', 'u', 'a', 'u'), Cube('c', 'm', 'd', 'm'), Cube('j', 'p', 't', 'p')}),
      Task("mug", {Cube('s', 't', 'm', 'm'), Cube('o', 'u', 't', 'u'), Cube('g', 'n', 'w', 'g')}),
      Task("hut", {Cube('h', 't', 'm', 'h'), Cube('o', 'u', 't', 'u'), Cube('t', 'n', 'w', 't')}),
      Task("log", {Cube('y', 'l', 'b', 'l'), Cube('u', 'o', 'i', 'o'), Cube('l', 'j', 'g', 'g')}),
      Task("man", {Cube('m', 'r', 'k', 'm'), Cube('u', 'i', 'a', 'a'), Cube('f', 'n', 'k', 'n')}),
      Task("map", {Cube('w', 'v', 'm', 'm'), Cube('o', 'e', 'a', 'a'), Cube('p', 'j', 'd', 'p')}),
      Task("belt", {Cube('v', 'p', 'b', 'b'), Cube('e', 'i', 'u', 'e'), Cube('f', 'l', 'b', 'l'), Cube('f', 'm', 't', 't')}),
      Task("desk", {Cube('d', 'k', 'b', 'd'), Cube('a', 'e', 'u', 'e'), Cube('t', 'g', 's', 's'), Cube('w', 'm', 'k', 'k')}),
      Task("drop", {Cube('b', 'k', 'd', 'd'), Cube('r', 'g', 's', 'r'), Cube('a', 'e', 'o', 'o'), Cube('q', 'p', 'k', 'p')}),
      Task("flag", {Cube('f', 'k', 't', 'f'), Cube('r', 'g', 'l', 'l'), Cube('o', 'e', 'a', 'a'), Cube('g', 'p', 'k', 'g')}),
      Task("frog", {Cube('j', 'f', 'k', 'f'), Cube('c', 'r', 'l', 'r'), Cube('o', 'e', 'a', 'o'), Cube('q', 'p', 'g', 'g')}),
      Task("lamp", {Cube('l', 'n', 'h', 'l'), Cube('o', 'e', 'a', 'a'), Cube('m', 'g', 'l', 'm'), Cube('d', 'm', 'p', 'p')}),
      Task("mask", {Cube('l', 'm', 'n', 'm'), Cube('o', 'u', 'a', 'a'), Cube('m', 's', 'l', 's'), Cube('f', 't', 'k', 'k')}),
      Task("milk", {Cube('m', 'h', 'n', 'm'), Cube('o', 'i', 'e', 'i'), Cube('m', 's', 'l', 'l'), Cube('f', 'k', 'v', 'k')}),
      Task("mint", {Cube('s', 'm', 'n', 'm'), Cube('o', 'a', 'i', 'i'), Cube('m', 's', 'n', 'n'), Cube('f', 't', 'v', 't')}),
      Task("nest", {Cube('s', 't', 'n', 'n'), Cube('o', 'e', 'i', 'e'), Cube('r', 's', 'n', 's'), Cube('t', 'l', 'p', 't')}),
      Task("plum", {Cube('g', 'p', 'k', 'p'), Cube('c', 'b', 'l', 'l'), Cube('u', 'e', 'a', 'u'), Cube('h', 's', 'm', 'm')}),
      Task("sand", {Cube('s', 't', 'n', 's'), Cube('o', 'e', 'a', 'a'), Cube('r', 'n', 'd', 'n'), Cube('t', 'l', 'd', 'd')}),
  };
  // Each family has four correct onsets and eight to thirteen wrong ones, with no onset in both
  // lists. Onsets are strings because some have two letters: "sp" with "it" gives "spit". The
  // array size is part of the accessor's return type; a thirteenth family would not compile until
  // both change, while a removed one would silently leave an empty family at the end.
  std::array<WordFamily, 12> MagicForestTasksList{
      Family("ad", {"c", "g", "j", "kn", "v", "x", "z", "tr", "st"}, {"b", "d", "gl", "s"}),
      Family("an", {"g", "h", "j", "k", "l", "n", "s", "x", "z", "gr", "dr"}, {"c", "r", "p", "pl"}),
      Family("ap", {"b", "f", "h", "k", "p", "v", "w", "x"}, {"sn", "n", "t", "tr"}),
      Family("at", {"d", "g", "j", "k", "l", "t", "w", "x", "z"}, {"fl", "s", "f", "m"}),
      Family("ar", {"d", "g", "h", "k", "l", "m", "n", "r", "s", "v", "x", "z"}, {"j", "st", "f", "c"}),
      Family("en", {"b", "c", "f", "g", "j", "k", "l", "n", "r", "s", "v", "x", "z"}, {"d", "p", "t", "m"}),
      Family("est", {"c", "d", "g", "h", "k", "m", "s", "x"}, {"b", "n", "r", "v"}),
      Family("it", {"c", "d", "g", "r", "v", "x", "fr", "dr"}, {"f", "h", "s", "sp"}),
      Family("og", {"c", "g", "k", "m", "n", "r", "s", "t", "v", "w", "x", "z"}, {"f", "fr", "j", "l"}),
      Family("op", {"d", "f", "g", "j", "k", "l", "n", "r", "s", "v", "w", "x", "z"}, {"p", "t", "dr", "st"}),
      Family("ot", {"b", "f", "k", "m", "s", "v", "w", "x", "z"}, {"d", "h", "g", "sp"}),
      Family("ug", {"c", "f", "g", "k", "n", "s", "v", "w", "x", "z", "fl", "st"}, {"b", "h", "pl", "r"}),
  };
  // This is a list of its own, with words such as "dad" that LearnToBlendList lacks, so shuffling
  // it leaves the order of that list alone.
  std::vector<std::string> BaseballTasksList{
      "hat", "pan", "can", "net", "jet", "men", "pen", "six", "fix", "lid",
      "mom", "bus", "bug", "elk", "dad", "bag", "leg", "top", "mug", "hut",
      "cat", "fan", "jam", "man", "map", "rat", "van", "bed", "hen", "ten",
      "web", "fig", "pin", "box", "log", "mop", "pot", "cup", "nut", "rug",
      "sun", "ant", "bat", "ram", "yak", "pig", "dog", "fox",
  };
  // Each inner list is a group of four pairs, and each pair joins into a word: "fr" and "og" give
  // "frog". Within a group no prefix or suffix repeats, though words do return in other groups, as
  // "van" does. Parts of different pairs may also form a word: in the third group "f" and "ad"
  // make "fad".
  std::vector<std::vector<SuffixPrefixPair>> RocketTaskList{
      {SuffixPrefixPair("s", "ad"), SuffixPrefixPair("st", "ar"), SuffixPrefixPair("n", "ot"), SuffixPrefixPair("v", "an")},
      {SuffixPrefixPair("fr", "og"), SuffixPrefixPair("r", "est"), SuffixPrefixPair("dr", "op"), SuffixPrefixPair("k", "it")},
      {SuffixPrefixPair("n", "ap"), SuffixPrefixPair("gl", "ad"), SuffixPrefixPair("pl", "ug"), SuffixPrefixPair("f", "at")},
      {SuffixPrefixPair("gl", "ad"), SuffixPrefixPair("v", "est"), SuffixPrefixPair("k", "it"), SuffixPrefixPair("c", "ar")},
      {SuffixPrefixPair("fr", "og"), SuffixPrefixPair("sn", "ap"), SuffixPrefixPair("v", "an"), SuffixPrefixPair("st", "ar")},
      {SuffixPrefixPair("z", "ap"), SuffixPrefixPair("v", "an"), SuffixPrefixPair("st", "op"), SuffixPrefixPair("j", "ug")},
  };
};

// The language runs this initialization once, even when several threads arrive together. If it
// throws, the static stays unbuilt and the next call tries again.
ListWords::Collections& ListWords::Instance() {
  static Collections collections;
  return collections;
}

// Callers that need another order for themselves should copy the list first. Adding or removing
// elements through the reference can invalidate iterators and element references held elsewhere.
std::vector<std::string>& ListWords::LearnToBlendWordList() { return Instance().LearnToBlendList; }
std::vector<SkateAnimal>& ListWords::Animals() { return Instance().AnimalsList; }
std::vector<MakeWordTask>& ListWords::MakeWordTasks() { return Instance().MakeWordTasksList; }
std::array<WordFamily, 12>& ListWords::MagicForestTasks() { return Instance().MagicForestTasksList; }
std::vector<std::string>& ListWords::BaseballTasks() { return Instance().BaseballTasksList; }
std::vector<std::vector<SuffixPrefixPair>>& ListWords::RocketTaskList() { return Instance().RocketTaskList; }
