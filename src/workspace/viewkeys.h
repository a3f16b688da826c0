#pragma once

namespace zav::workspace {

class frm_ins_coeff;

/**
 * @brief The workspace's keys for its views: Ctrl+PgDown shows the next tab's view and Ctrl+PgUp
 * the previous one, going round, wherever the focus is in the workspace (the grid and its cell
 * being typed included). The text being typed is stored in its room first; text the cell refuses
 * keeps the view, the cell still in edit. The building and stair selectors of the thousandths
 * views answer to Alt+Z and Alt+L, the letters their labels mark.
 */
class ViewKeys
{
public:
    static void install(frm_ins_coeff &form);
    /** @brief Moves by one tab forward (1) or back (-1); false when the cell kept its text. */
    static bool step(frm_ins_coeff &form, int by);
};

} // namespace zav::workspace
