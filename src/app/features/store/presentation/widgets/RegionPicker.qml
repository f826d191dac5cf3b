pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morvane

// Province, city and district in three columns. `pick` opens it on a choice
// (names; empty or unknown ones start at the first entry); "确定" reports the
// three names through `picked`, "取消", Escape or a tap outside report nothing.
// Keys: up and down choose, left and right change level, Enter confirms.
AppDialog {
    id: picker
    objectName: "regionPicker"

    readonly property RegionModel regions: regionModel

    signal picked(string province, string city, string district)

    function pick(province: string, city: string, district: string) {
        regionModel.select(province, city, district)
        picker.open()
    }

    function confirm() {
        if (regionModel.district === "")
            return
        const province = regionModel.province
        const city = regionModel.city
        const district = regionModel.district
        picker.close()
        picker.picked(province, city, district)
    }

    title: "选择所在地区"
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    padding: 0
    topPadding: 8
    initialFocus: provinceColumn

    RegionModel {
        id: regionModel
    }

    contentHeight: 356

    RowLayout {
        anchors.fill: parent
        spacing: 0

        RegionPickerColumn {
            id: provinceColumn
            objectName: "regionProvinceColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            heading: "省份"
            model: regionModel.provinces
            chosenIndex: regionModel.provinceIndex
            onChosen: index => regionModel.provinceIndex = index
            onStepRequested: direction => { if (direction > 0) cityColumn.forceActiveFocus() }
            onConfirmRequested: picker.confirm()
        }
        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: AppTheme.divider
        }
        RegionPickerColumn {
            id: cityColumn
            objectName: "regionCityColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            heading: "城市"
            model: regionModel.cities
            chosenIndex: regionModel.cityIndex
            onChosen: index => regionModel.cityIndex = index
            onStepRequested: direction => (direction > 0 ? districtColumn : provinceColumn).forceActiveFocus()
            onConfirmRequested: picker.confirm()
        }
        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: AppTheme.divider
        }
        RegionPickerColumn {
            id: districtColumn
            objectName: "regionDistrictColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            heading: "区县"
            model: regionModel.districts
            chosenIndex: regionModel.districtIndex
            onChosen: index => regionModel.districtIndex = index
            onStepRequested: direction => { if (direction < 0) cityColumn.forceActiveFocus() }
            onConfirmRequested: picker.confirm()
        }
    }

    footer: DialogButtons {
        Button {
            objectName: "regionCancelButton"
            text: "取消"
            flat: true
            font: AppTheme.labelLarge
            onClicked: picker.close()
        }
        Button {
            objectName: "regionConfirmButton"
            text: "确定"
            flat: true
            font: AppTheme.labelLarge
            enabled: regionModel.district !== ""
            onClicked: picker.confirm()
        }
    }
}
