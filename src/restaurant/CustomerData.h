#pragma once
// Customer tuning, loaded on first use of Instance() from "DataBases/CustomerData". A missing or
// broken asset (or field) logs an error and keeps the built-in value below.
#include <memory>

#include <nlohmann/json_fwd.hpp>

class CustomerData {
 public:
  float timePatience = 25;    // seconds: a customer's base patience
  float addTimePatience = 6;  // seconds per ordered item; authored, the customer manager uses its own

  static constexpr const char* kResourcePath = "DataBases/CustomerData";
  static CustomerData& Instance();
  static CustomerData& LoadFrom(const nlohmann::json& j);  // tests
  static void Reset();                                     // next Instance() reloads

 private:
  static std::unique_ptr<CustomerData> _refrence;
};
