import QtQuick
import QtQuick.Controls
import QtTest
import Morvane.Test
import Morvane

Item {
    id: root
    width: 800
    height: 600

    // What the page puts behind the editor panel.
    Rectangle {
        anchors.fill: parent
        color: AppTheme.palette.pageBackground
    }

    Component {
        id: controllerComponent
        CodeEditorController {}
    }

    Component {
        id: editorComponent
        CodeEditor {
            width: 600
            height: 400
        }
    }

    Component {
        id: menuComponent
        LanguageMenu {}
    }

    Component {
        id: panelComponent
        CodeEditorPanel {
            width: 600
            height: 500
        }
    }

    Component {
        id: outputComponent
        Rectangle {
            objectName: "fakeOutput"
            color: "black"
        }
    }

    SignalSpy {
        id: runSpy
        signalName: "runRequested"
    }

    SignalSpy {
        id: submitSpy
        signalName: "submitRequested"
    }

    ScaledTestCase {
        name: "CodeEditor"
        when: windowShown

        readonly property var languages: [
            { id: "python3", name: "Python 3" },
            { id: "cpp17", name: "C++ 17" },
            { id: "kotlin", name: "Kotlin" }
        ]

        function makeController() {
            return createTemporaryObject(controllerComponent, root);
        }

        function makeEditor(controller, properties) {
            const editor = createTemporaryObject(editorComponent, root,
                                                 Object.assign({ controller: controller }, properties || {}));
            verify(editor);
            editor.textEdit.forceActiveFocus();
            return editor;
        }

        function lines(count) {
            let text = "";
            for (let k = 1; k < count; ++k)
                text += "print(" + k + ")\n";
            return text + "print(" + count + ")";
        }

        function chooseFromMenu(menu, index) {
            const combo = findChild(menu, "languageMenu");
            combo.popup.open();
            tryCompare(combo.popup, "opened", true);
            const item = combo.popup.contentItem.itemAtIndex(index);
            verify(item);
            mouseClick(item);
            tryCompare(combo.popup, "visible", false);
        }

        function test_menuWhileLoadingAndOnFailure_data() {
            return [
                { tag: "header loading", mobile: false, loading: true, failed: false, bar: 80, text: false, menu: false },
                { tag: "mobile loading", mobile: true, loading: true, failed: false, bar: 100, text: false, menu: false },
                { tag: "header failed", mobile: false, loading: false, failed: true, bar: 0, text: false, menu: false },
                { tag: "mobile failed", mobile: true, loading: false, failed: true, bar: 0, text: true, menu: false },
                { tag: "loaded", mobile: false, loading: false, failed: false, bar: 0, text: false, menu: true }
            ];
        }
        function test_menuWhileLoadingAndOnFailure(data) {
            const menu = createTemporaryObject(menuComponent, root, {
                controller: makeController(), mobile: data.mobile, loading: data.loading,
                failed: data.failed, languages: languages
            });
            const bar = findChild(menu, "languageMenuLoading");
            compare(bar.visible, data.bar > 0);
            if (data.bar > 0)
                compare(bar.width, data.bar);
            const failure = findChild(menu, "languageMenuFailure");
            compare(failure.visible, data.text);
            compare(failure.text, "加载语言失败");
            compare(findChild(menu, "languageMenu").visible, data.menu);
        }

        function test_choosingALanguage() {
            const controller = makeController();
            const editor = makeEditor(controller);
            const menu = createTemporaryObject(menuComponent, root, { controller: controller, languages: languages });
            const combo = findChild(menu, "languageMenu");
            compare(combo.currentIndex, 0);
            compare(combo.displayText, "Python 3");
            compare(combo.count, 3);

            // The selected language again: the typed code is discarded.
            editor.insertText("typed");
            verify(controller.text.indexOf("typed") >= 0);
            chooseFromMenu(menu, 0);
            compare(controller.text, controller.getDefaultCode("python3"));
            compare(editor.textEdit.text, controller.getDefaultCode("python3"));

            chooseFromMenu(menu, 1);
            compare(controller.selectedLanguage, "cpp17");
            compare(controller.languageMode, CodeLanguage.Cpp);
            compare(controller.text, controller.getDefaultCode("cpp17"));
            compare(combo.displayText, "C++ 17");

            // An id without a template: fallback text and mode, id kept.
            chooseFromMenu(menu, 2);
            compare(controller.selectedLanguage, "kotlin");
            compare(controller.languageMode, CodeLanguage.Python);
            compare(controller.text, "// 请在此输入代码\n");
        }

        function test_selectedLanguageMissingFromTheList() {
            const controller = makeController();
            const menu = createTemporaryObject(menuComponent, root, {
                controller: controller, languages: [{ id: "c11", name: "C 11" }]
            });
            const combo = findChild(menu, "languageMenu");
            compare(combo.currentIndex, -1);
            compare(combo.displayText, "python3");
        }

        function test_backToTopFromThirtyLines() {
            const controller = makeController();
            const editor = makeEditor(controller);
            const button = findChild(editor, "backToTopButton");
            controller.text = lines(29);
            compare(controller.lineCount, 29);
            compare(button.visible, false);
            controller.text = lines(29) + "\n";
            compare(controller.lineCount, 30);
            compare(button.visible, true);
            compare(button.ToolTip.text, "返回第一行");

            controller.text = lines(200);
            editor.textEdit.cursorPosition = editor.textEdit.length;
            tryVerify(() => editor.flickable.contentY > 0);
            editor.textEdit.select(10, 20);
            mouseClick(button);
            compare(editor.textEdit.cursorPosition, 0);
            compare(editor.textEdit.selectedText, "");
            tryCompare(editor.flickable, "contentY", 0);
            verify(editor.textEdit.activeFocus);
        }

        function test_gutterFollowsFontSizeAndLineCount() {
            const controller = makeController();
            const editor = makeEditor(controller, { fontSize: 14 });
            const gutter = findChild(editor, "editorGutter");
            controller.text = lines(9);
            fuzzyCompare(gutter.width, 32.16, 0.001);
            controller.text = lines(100);
            fuzzyCompare(gutter.width, 42.24, 0.001);
            editor.fontSize = 24;
            fuzzyCompare(gutter.width, 63.84, 0.001);
            compare(editor.textEdit.font.pixelSize, 24);
            editor.fontSize = 12;
            controller.text = lines(9);
            compare(gutter.width, 32);
        }

        function test_toolbarInsertsOverTheSelection() {
            const controller = makeController();
            const panel = createTemporaryObject(panelComponent, root, { controller: controller, mobile: true });
            const edit = panel.editor.textEdit;
            edit.forceActiveFocus();
            controller.text = "abcdefgh";
            edit.select(2, 5);
            const toolbar = findChild(panel, "symbolToolbar");
            compare(toolbar.count, 14);
            tryVerify(() => toolbar.itemAtIndex(2) !== null);
            const paren = toolbar.itemAtIndex(2);
            compare(paren.text, "(");
            mouseClick(paren);
            compare(controller.text, "ab(fgh");
            compare(edit.cursorPosition, 3);
            verify(edit.activeFocus);

            edit.cursorPosition = edit.length;
            mouseClick(paren);
            compare(controller.text, "ab(fgh(");
            compare(edit.cursorPosition, 7);
        }

        function cleanup() {
            AppTheme.isDark = false;
        }

        // The editor and the symbol keys take the theme's colours, drawn in
        // the window: the background, the text and the keys' labels.
        function test_paletteFollowsTheTheme_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }];
        }
        function test_paletteFollowsTheTheme(data) {
            AppTheme.isDark = data.dark;
            // The theme's colours fade over; wait for the end.
            tryVerify(() => Qt.colorEqual(AppTheme.foreground, AppTheme.palette.foreground));
            const controller = makeController();
            const panel = createTemporaryObject(panelComponent, root, { controller: controller, mobile: true });
            controller.text = "x = 1";
            compare(controller.darkTheme, data.dark);
            const editor = panel.editor;
            compare(editor.textEdit.color, AppTheme.editorText);
            compare(findChild(editor, "editorGutter").color, AppTheme.editorLineNumber);
            const toolbar = findChild(panel, "symbolToolbar");
            tryVerify(() => toolbar.itemAtIndex(0) !== null);
            const key = toolbar.itemAtIndex(0);
            compare(key.contentItem.color, AppTheme.foreground);
            waitForRendering(panel);

            const image = grabImage(panel);
            const inEditor = editor.mapToItem(panel, editor.width - 40, editor.height - 40);
            verify(Qt.colorEqual(image.pixel(inEditor.x, inEditor.y), AppTheme.editorBackground),
                   String(image.pixel(inEditor.x, inEditor.y)));
            // The key's label stands out from what is behind the toolbar.
            const label = key.contentItem;
            let inked = 0;
            for (let x = 0; x < label.width; ++x) {
                for (let y = 0; y < label.height; ++y) {
                    const p = label.mapToItem(panel, x, y);
                    const c = image.pixel(p.x, p.y);
                    if (Math.abs(c.hslLightness - AppTheme.palette.pageBackground.hslLightness) > 0.3)
                        ++inked;
                }
            }
            verify(inked > 0, "the key's label is drawn");
        }

        // After a language reset nothing is selected: a symbol goes at the end.
        function test_toolbarAppendsAfterAReset() {
            const controller = makeController();
            const panel = createTemporaryObject(panelComponent, root, { controller: controller, mobile: true });
            controller.chooseLanguage("rust");
            const toolbar = findChild(panel, "symbolToolbar");
            tryVerify(() => toolbar.itemAtIndex(0) !== null);
            mouseClick(toolbar.itemAtIndex(0));
            compare(controller.text, controller.getDefaultCode("rust") + "{");
        }

        function test_shiftEnterInsertsALineFeed() {
            const controller = makeController();
            const editor = makeEditor(controller);
            controller.text = "a\u00a0b";
            editor.textEdit.cursorPosition = 1;
            keyClick(Qt.Key_Return, Qt.ShiftModifier);
            keyClick(Qt.Key_Enter, Qt.ShiftModifier | Qt.KeypadModifier);
            compare(controller.text, "a\n\n\u00a0b");
            compare(controller.lineCount, 3);
            compare(editor.textEdit.cursorPosition, 3);
        }

        function test_runAndSubmitKeysWhileEditing() {
            const controller = makeController();
            const panel = createTemporaryObject(panelComponent, root, { controller: controller });
            panel.editor.textEdit.forceActiveFocus();
            runSpy.target = panel;
            submitSpy.target = panel;
            runSpy.clear();
            submitSpy.clear();
            const before = controller.text;
            keyClick(Qt.Key_Return, Qt.AltModifier);
            keyClick(Qt.Key_Enter, Qt.AltModifier | Qt.KeypadModifier);
            compare(runSpy.count, 2);
            keyClick(Qt.Key_Return, Qt.AltModifier | Qt.ShiftModifier);
            compare(submitSpy.count, 1);
            compare(controller.text, before);
        }

        function test_panelLayout() {
            const controller = makeController();
            const panel = createTemporaryObject(panelComponent, root, {
                controller: controller, outputBox: outputComponent, languages: languages
            });
            compare(findChild(panel, "editorMobileRow").visible, false);
            compare(findChild(panel, "symbolToolbar").visible, false);
            const output = findChild(panel, "outputBoxLoader");
            tryCompare(output, "height", 180);
            compare(panel.editor.height, panel.height - 180);
            panel.mobile = true;
            compare(findChild(panel, "editorMobileRow").visible, true);
            compare(findChild(panel, "symbolToolbar").height, 44);
        }

        // A rebuilt view shows the text the old one held.
        function test_textSurvivesARebuiltEditor() {
            const controller = makeController();
            const first = makeEditor(controller);
            first.textEdit.cursorPosition = 0;
            first.insertText("kept ");
            first.destroy();
            wait(0);
            const second = makeEditor(controller);
            compare(second.textEdit.text, "kept " + controller.getDefaultCode("python3"));
        }
    }
}
