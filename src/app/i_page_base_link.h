#pragma once
// How the page stack holds its pages.
class IPageBaseLink {
 public:
  virtual ~IPageBaseLink() = default;
};
