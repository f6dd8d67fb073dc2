/*
 * Builds the two code mails for users, one to confirm an e-mail address and one to reset a
 * password. Each is plain text with the code on its own indented line and says the code expires in
 * 15 minutes.
 */
#include "mail/mail_texts.h"

namespace avilune::server {

// The 15 minutes is a fixed literal in the text; it is not read from the code's expiry.
MailMessage verificationMail(const std::string& to, const std::string& username, const std::string& code) {
    return {to, "Your Avilune verification code",
            "Hello " + username +
                ",\n\n"
                "your verification code is:\n\n"
                "    " +
                code +
                "\n\n"
                "Enter it in Avilune to confirm your e-mail address. The code expires in 15 minutes.\n"
                "If you did not create an Avilune account, ignore this message.\n\n"
                "Avilune - for simulation use only\n"};
}

// Line ends here are plain '\n'; formatMail turns them into CRLF when the mail is written out.
MailMessage passwordResetMail(const std::string& to, const std::string& username, const std::string& code) {
    return {to, "Your Avilune password reset code",
            "Hello " + username +
                ",\n\n"
                "your password reset code is:\n\n"
                "    " +
                code +
                "\n\n"
                "Enter it in Avilune together with your new password. The code expires in 15 minutes.\n"
                "If you did not ask to reset your password, ignore this message; your password stays as it "
                "is.\n\n"
                "Avilune - for simulation use only\n"};
}

} // namespace avilune::server
