// The question page shows the editor of the Morvane.Editor module, whose
// types register when its library loads. Naming the registration keeps the
// library linked: the linker drops a library that nothing names.
void qml_register_types_Morvane_Editor();

[[gnu::used]] static void (*const editorModule)() = &qml_register_types_Morvane_Editor;
