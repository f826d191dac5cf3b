"""The macOS bundle's property list, entitlements and icon, read as macOS reads them."""
import os
import plistlib
import struct
import sys

# The id, version and build number the build set.
info_path, entitlements_path, icon_path, bundle_id, version, build = sys.argv[1:7]

with open(info_path, "rb") as f:
    info = plistlib.load(f)
expected = {
    "CFBundleName": "Morvane",
    "CFBundleDisplayName": "Morvane",
    "CFBundleExecutable": "Morvane",
    "CFBundlePackageType": "APPL",
    "CFBundleIdentifier": bundle_id,
    "CFBundleShortVersionString": version,
    "CFBundleVersion": build,
    "LSMinimumSystemVersion": "10.15",
    "NSPrincipalClass": "NSApplication",
}
for key, value in expected.items():
    assert info.get(key) == value, f"{key}: {info.get(key)!r}, expected {value!r}"
assert info.get("NSHighResolutionCapable") is True
assert bundle_id and version and build, "the build's id, version or build number is empty"

with open(entitlements_path, "rb") as f:
    entitlements = plistlib.load(f)
# The sandbox, outgoing connections, and reading the files the learner picks:
# nothing else.
assert entitlements == {
    "com.apple.security.app-sandbox": True,
    "com.apple.security.network.client": True,
    "com.apple.security.files.user-selected.read-only": True,
}, entitlements

# The icon the property list names is the one the build made: an icns file
# whose entries run to its declared end, from 16 to 512 pixels.
icon_name = info.get("CFBundleIconFile", "")
assert os.path.basename(icon_path) in (icon_name, icon_name + ".icns"), (icon_name, icon_path)
with open(icon_path, "rb") as f:
    icns = f.read()
assert icns[:4] == b"icns", icns[:4]
assert struct.unpack(">I", icns[4:8])[0] == len(icns), "icns length"
kinds, at = set(), 8
while at < len(icns):
    kind, length = struct.unpack(">4sI", icns[at:at + 8])
    assert length >= 8 and at + length <= len(icns), f"entry {kind!r} runs past the end"
    kinds.add(kind)
    at += length
# Each size in its older or its PNG form.
sizes = {16: (b"is32", b"icp4"), 32: (b"il32", b"icp5"), 128: (b"it32", b"ic07"), 256: (b"ic08",), 512: (b"ic09",)}
for size, forms in sizes.items():
    assert kinds & set(forms), f"no {size} px picture in {sorted(kinds)}"
print("bundle files ok")
