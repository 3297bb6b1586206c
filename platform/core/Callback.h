#pragma once
// Bindings of a member function without arguments or result to one object. The
// framework clones every binding it is handed and owns its copy, so callers pass
// temporaries.
namespace hdi::core {

class Callback {
  public:
    // Runs the bound function; does nothing when nothing is bound.
    virtual void execute() const = 0;
    // A heap copy bound to the same object and function; the caller owns it.
    virtual Callback* clone() const = 0;
    virtual ~Callback() = default;
};

template <class T> class __Callback : public Callback {
  public:
    using Method = void (T::*)();
    __Callback(T* object, Method method) : object_(object), method_(method) {}
    void execute() const override {
        if (object_ && method_)
            (object_->*method_)();
    }
    __Callback* clone() const override { return new __Callback(*this); }

  private:
    T* object_;
    Method method_;
};

} // namespace hdi::core

// A temporary binding of a member function of class T on obj.
#define HDI_CORE_CALLBACK(T, obj, method) hdi::core::__Callback<T>(obj, &T::method)
