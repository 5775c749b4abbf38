/*
 * Runs the save/load list on the page: run opens the dialog with its fixed captions and the
 * model's rows, then turns each page event into a model call and sends back whatever rows or
 * details that call changed. Every row number from the page is range-checked against the model
 * before use, except for Sort, which passes its number straight to sortBy. While the model acts or
 * asks on the game screen, the dialog is hidden and then shown again afterwards.
 */
#include "backends/web/web_save_list_dialog.h"

#include <string>

#include "core/sjis.h"

namespace veskar {

namespace {

// Each row becomes an array of four strings (slot, date, title and comment), in the order of the
// columns the dialog opens with.
std::string rowsJson(const SaveListModel& model) {
    std::string rows = "[";
    for (const SaveListRow& row : model.rows()) {
        if (rows.size() > 1) rows += ",";
        rows += "[" + jsonString(cp932ToUtf8(row.slot)) + "," + jsonString(cp932ToUtf8(row.date)) + "," +
                jsonString(cp932ToUtf8(row.title)) + "," + jsonString(cp932ToUtf8(row.comment)) + "]";
    }
    return rows + "]";
}

bool validRow(const SaveListModel& model, int row) {
    return row >= 0 && row < static_cast<int>(model.rows().size());
}

} // namespace

// Selects the row in the model first, because the comment text, its enabled state and the
// thumbnail sent next are all read from the model's selection. An empty thumbnail is sent as a
// null picture of size 0 by 0.
void WebSaveListDialog::showDetails(SaveListModel& model, int row) {
    model.select(row);
    channel_.update("{\"selected\":" + std::to_string(row) +
                    ",\"comment\":" + jsonString(cp932ToUtf8(model.commentText())) +
                    ",\"commentEnabled\":" + (model.commentEnabled() ? "true" : "false") + "}");
    const Picture& small = model.thumbnail();
    if (small.empty())
        channel_.showPicture(nullptr, 0, 0);
    else
        channel_.showPicture(small.row(0), small.width(), small.height());
}

void WebSaveListDialog::run(SaveListModel& model) {
    const std::string action = cp932ToUtf8(model.actionText());
    channel_.open(
        "{\"kind\":\"saves\",\"action\":" + jsonString(action) + ",\"columns\":[" + jsonString("スロット") +
        "," + jsonString("更新日時") + "," + jsonString("詳細") + "," + jsonString("ユーザーコメント") +
        "],\"commentButton\":" + jsonString("コメント登録(最大全角15文字)") +
        ",\"commentName\":" + jsonString("ユーザーコメント") + ",\"deleteButton\":" + jsonString("削除") +
        ",\"closeButton\":" + jsonString("閉じる") + ",\"listName\":" + jsonString(action + " スロット一覧") +
        ",\"rows\":" + rowsJson(model) + "}");
    if (validRow(model, model.initialRow())) showDetails(model, model.initialRow());
    for (bool open = true; open;) {
        const DialogEvent event = channel_.next();
        const int row = event.number;
        switch (event.kind) {
        case DialogEventKind::Close:
            open = false;
            break;
        case DialogEventKind::Select:
            if (validRow(model, row)) showDetails(model, row);
            break;
        case DialogEventKind::Act: {
            if (!validRow(model, row)) break;
            model.select(row);
            // The game screen shows the notice, or asks first.
            channel_.hide();
            // When act reports done, the loop ends and the dialog closes; otherwise the list is
            // shown again with fresh rows, because the act may have changed them.
            const bool done = model.act(sjisText(event.text));
            if (done) {
                open = false;
                break;
            }
            channel_.show();
            channel_.update("{\"rows\":" + rowsJson(model) + "}");
            showDetails(model, row);
            break;
        }
        case DialogEventKind::Comment:
            if (!validRow(model, row)) break;
            model.select(row);
            channel_.update(
                "{\"comment\":" + jsonString(cp932ToUtf8(model.registerComment(sjisText(event.text)))) +
                ",\"rows\":" + rowsJson(model) + "}");
            break;
        case DialogEventKind::Delete: {
            if (!validRow(model, row)) break;
            model.select(row);
            // A used slot is asked about on the game screen's band.
            const bool asks = model.rows()[static_cast<std::size_t>(row)].date != sjisText(" 未登録");
            if (asks) channel_.hide();
            model.deleteSelected();
            if (asks) channel_.show();
            channel_.update("{\"rows\":" + rowsJson(model) + "}");
            showDetails(model, row);
            break;
        }
        case DialogEventKind::Sort:
            model.sortBy(row);
            channel_.update("{\"rows\":" + rowsJson(model) + "}");
            break;
        default:
            break;
        }
    }
    channel_.close();
}

} // namespace veskar
