#pragma once
// The framework's credit, for a product's acknowledgements: the sentence and the web
// address of the framework's maker.

namespace hdi::core {

inline constexpr const char* kFrameworkCreditSentence = "This product was built using Hot Door CORE ";
inline constexpr const char* kFrameworkMakerSite = "https://www.core-framework.example";

} // namespace hdi::core
