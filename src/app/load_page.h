#pragma once
// How a navigation reaches its page: sliding over, or through the loading page.
enum class LoadPage { Scrolling = 0, LoadingPage = 1 };
