// Qt's application delegate does not answer whether it supports secure
// restorable state; macOS 14 then warns at every start. Add the answer (yes)
// to whatever class the delegate is, once the application has one.
#import <AppKit/AppKit.h>
#import <objc/runtime.h>

static BOOL supportsSecureRestorableState(id, SEL, NSApplication *)
{
    return YES;
}

namespace morvane {

void declareSecureRestorableState()
{
    id delegate = NSApp.delegate;
    if (!delegate)
        return;
    class_addMethod([delegate class], @selector(applicationSupportsSecureRestorableState:),
                    (IMP)supportsSecureRestorableState, "c@:@");
}

} // namespace morvane
