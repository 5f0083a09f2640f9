#pragma once
#include <string>

#include "Core/HandlerFunction.h"
#include "Core/RegistryNames.h"

// Calls a member function of T with events of kind E. The object is not owned. Registry name
// "E>" for every T (the handlers of one kind share one record).
template <class T, class E>
class MemberFunctionHandler : public HandlerFunction
{
public:
    using Method = void (T::*)(E*);

    MemberFunctionHandler(T* object, Method method) : mObject(object), mMethod(method) {}

    static std::string StaticTypeName() { return RegistryNames::LastArgument(E::kKindName); }
    static TypeInfo* StaticType() { return RegisterType(StaticTypeName(), "HandlerFunction"); }
    TypeInfo* GetType() const override { return StaticType(); }

    // The kind was matched by key before this is called, so the cast is exact.
    void Call(Event* event) override { (mObject->*mMethod)(static_cast<E*>(event)); }

private:
    T* mObject;
    Method mMethod;
};
