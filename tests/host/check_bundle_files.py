"""The macOS bundle's property list and entitlements, read as macOS reads them."""
import plistlib
import sys

info_path, entitlements_path = sys.argv[1], sys.argv[2]

with open(info_path, "rb") as f:
    info = plistlib.load(f)
expected = {
    "CFBundleName": "Morvane",
    "CFBundleDisplayName": "Morvane",
    "CFBundleExecutable": "Morvane",
    "CFBundlePackageType": "APPL",
    "CFBundleShortVersionString": "1.0.3",
    "CFBundleVersion": "130",
    "LSMinimumSystemVersion": "10.15",
    "NSPrincipalClass": "NSApplication",
}
for key, value in expected.items():
    assert info.get(key) == value, f"{key}: {info.get(key)!r}, expected {value!r}"
assert info.get("NSHighResolutionCapable") is True
assert info.get("CFBundleIdentifier"), "no bundle identifier"

with open(entitlements_path, "rb") as f:
    entitlements = plistlib.load(f)
# The sandbox, outgoing connections, and reading the files the learner picks:
# nothing else.
assert entitlements == {
    "com.apple.security.app-sandbox": True,
    "com.apple.security.network.client": True,
    "com.apple.security.files.user-selected.read-only": True,
}, entitlements
print("bundle files ok")
