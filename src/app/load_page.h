#pragma once
// How a navigation reaches its page: sliding over, or through the loading page.
enum class LoadPage { Scrolling = 0, LoadingPage = 1 };

// Which resource loader the entry point builds. Stored and compared as integers.
enum class ResourcesLoadType : int { Default = 0, Bytes = 1, StreamingAssets = 2 };
