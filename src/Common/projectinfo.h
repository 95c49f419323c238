#ifndef PROJECTINFO_H
#define PROJECTINFO_H

// The project's own fixed addresses, shown in the about box and opened by
// "Online Help". Fixed constants only: no address is ever built from input.
namespace ProjectInfo {

inline const char* OrganisationName() { return "The Kelvora Project"; }
inline const char* ContactAddress() { return "contact@kelvora.example.org"; }
inline const char* WebSite() { return "https://kelvora.example.org"; }
inline const char* HelpPage() { return "https://kelvora.example.org/help"; }

} // namespace ProjectInfo

#endif // PROJECTINFO_H
