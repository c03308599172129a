#pragma once
// Error kinds of the runtime. Every failure the client raises derives from Sys::Exception, so callers can tell the
// kinds apart with a catch clause and log them with their kind name.

#include <stdexcept>
#include <string>

namespace Sys {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // The kind's name as shown in logs ("FileNotFoundException").
    virtual const char* TypeName() const noexcept { return "Exception"; }
    std::string Message() const { return what(); }
};

#define SYS_DECLARE_EXCEPTION(Name, Base)                                              \
    class Name : public Base {                                                         \
    public:                                                                            \
        explicit Name(const std::string& message = #Name) : Base(message) {}           \
        const char* TypeName() const noexcept override { return #Name; }               \
    };

SYS_DECLARE_EXCEPTION(SystemException, Exception)
SYS_DECLARE_EXCEPTION(ArgumentException, SystemException)
SYS_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException)
SYS_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
SYS_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException)
SYS_DECLARE_EXCEPTION(NullReferenceException, SystemException)
SYS_DECLARE_EXCEPTION(InvalidOperationException, SystemException)
SYS_DECLARE_EXCEPTION(InvalidCastException, SystemException)
SYS_DECLARE_EXCEPTION(KeyNotFoundException, SystemException)
SYS_DECLARE_EXCEPTION(NotSupportedException, SystemException)
SYS_DECLARE_EXCEPTION(NotImplementedException, SystemException)
SYS_DECLARE_EXCEPTION(OperationCanceledException, SystemException)
SYS_DECLARE_EXCEPTION(TimeoutException, SystemException)
SYS_DECLARE_EXCEPTION(FormatException, SystemException)
SYS_DECLARE_EXCEPTION(OverflowException, SystemException)
SYS_DECLARE_EXCEPTION(InvalidDataException, SystemException)
SYS_DECLARE_EXCEPTION(CryptographicException, SystemException)
SYS_DECLARE_EXCEPTION(IOException, SystemException)
SYS_DECLARE_EXCEPTION(FileNotFoundException, IOException)
SYS_DECLARE_EXCEPTION(DirectoryNotFoundException, IOException)
SYS_DECLARE_EXCEPTION(EndOfStreamException, IOException)
SYS_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException)

// The kind name of any exception: the Sys kind's own name, or "std::exception" for foreign ones.
inline const char* TypeNameOf(const std::exception& e) noexcept {
    if (auto* s = dynamic_cast<const Exception*>(&e)) return s->TypeName();
    return "std::exception";
}

}  // namespace Sys
