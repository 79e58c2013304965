#pragma once
// A list of texts (code page 932) as controls hold them.

#include <string>
#include <vector>

namespace vcl {

class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Add(const std::string& text) = 0;
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual std::string Strings(int index) const = 0;
    // Replaces the whole content, in order.
    void Assign(const std::vector<std::string>& texts) {
        Clear();
        for (const auto& text : texts) Add(text);
    }
    int IndexOf(const std::string& text) const {
        for (int i = 0; i < Count(); ++i)
            if (Strings(i) == text) return i;
        return -1;
    }
};

}  // namespace vcl
