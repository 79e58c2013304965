#pragma once
// The root of the class library: objects, owned components and events.

#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
    // Runs BeforeDestruction, then deletes the object; null is allowed.
    void Free();

protected:
    // Last chance to act while the whole object still exists.
    virtual void BeforeDestruction() {}
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component is destroyed by its owner, after the components it owns.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }

protected:
    // Frees the owned components, the last created first.
    void DestroyComponents();

private:
    void Remove(TComponent* component);

    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
};

}  // namespace vcl
