! Reference records for the format engine tests, made by gfortran's own run time.
!
!   format_reference write CASES OUT   writes, for each case, the records a WRITE makes
!   format_reference read  CASES OUT   writes, for each case, the bits a READ makes
!
! Write cases: a format line ('*' for list-directed), a line "kind nt tlen n" (kind I, J, R, D
! or L for the n values: integer*4, integer*8, real*4, real*8, logical), a line of nt texts of
! length tlen (when nt > 0) and a line of the n values (when n > 0), both list-directed. The
! texts come first in the transfer list, then the values.
! Read cases: a format line ('*' for list-directed), a line "kind n nrec tlen" (kind I, J, R, D
! or A), then nrec records, each between '[' and ']'.
! Lines starting with '#' and empty lines are skipped.
program format_reference
  implicit none
  character(len=512) :: mode, fin, fout
  call get_command_argument(1, mode)
  call get_command_argument(2, fin)
  call get_command_argument(3, fout)
  if (mode == 'write') then
    call write_cases(trim(fin), trim(fout))
  else if (mode == 'read') then
    call read_cases(trim(fin), trim(fout))
  else
    stop 'usage: format_reference write|read CASES OUT'
  end if
contains
  subroutine next_line(u, line, ios)
    integer, intent(in) :: u
    character(len=*), intent(out) :: line
    integer, intent(out) :: ios
    do
      read (u, '(A)', iostat=ios) line
      if (ios /= 0) return
      if (len_trim(line) > 0 .and. line(1:1) /= '#') return
    end do
  end subroutine

  subroutine write_cases(fin, fout)
    character(len=*), intent(in) :: fin, fout
    character(len=1000) :: fmt, line
    character(len=4000) :: rec
    character(len=1) :: kind
    character(len=:), allocatable :: t(:)
    integer(4), allocatable :: iv(:)
    integer(8), allocatable :: jv(:)
    real(4), allocatable :: rv(:)
    real(8), allocatable :: dv(:)
    logical, allocatable :: lv(:)
    integer :: nt, tlen, n, ios, ic, s, uin, uout, us, k
    open (newunit=uin, file=fin, status='old', action='read')
    open (newunit=uout, file=fout, status='replace')
    ic = 0
    do
      call next_line(uin, fmt, ios)
      if (ios /= 0) exit
      ic = ic + 1
      call next_line(uin, line, ios)
      read (line, *) kind, nt, tlen, n
      allocate (character(len=tlen) :: t(nt))
      allocate (iv(n), jv(n), rv(n), dv(n), lv(n))
      if (nt > 0) then
        call next_line(uin, line, ios)
        read (line, *) t
      end if
      if (n > 0) call next_line(uin, line, ios)
      open (newunit=us, status='scratch', form='formatted')
      select case (kind)
      case ('I')
        if (n > 0) read (line, *) iv
        if (fmt == '*') then
          write (us, *, iostat=ios) (t(k), k=1, nt), iv
        else
          write (us, fmt, iostat=ios) (t(k), k=1, nt), iv
        end if
      case ('J')
        if (n > 0) read (line, *) jv
        if (fmt == '*') then
          write (us, *, iostat=ios) (t(k), k=1, nt), jv
        else
          write (us, fmt, iostat=ios) (t(k), k=1, nt), jv
        end if
      case ('R')
        if (n > 0) read (line, *) rv
        if (fmt == '*') then
          write (us, *, iostat=ios) (t(k), k=1, nt), rv
        else
          write (us, fmt, iostat=ios) (t(k), k=1, nt), rv
        end if
      case ('D')
        if (n > 0) read (line, *) dv
        if (fmt == '*') then
          write (us, *, iostat=ios) (t(k), k=1, nt), dv
        else
          write (us, fmt, iostat=ios) (t(k), k=1, nt), dv
        end if
      case ('L')
        if (n > 0) read (line, *) lv
        if (fmt == '*') then
          write (us, *, iostat=ios) (t(k), k=1, nt), lv
        else
          write (us, fmt, iostat=ios) (t(k), k=1, nt), lv
        end if
      end select
      write (uout, '(A,I0,A,I0)') 'CASE ', ic, ' ', ios
      rewind (us)
      do
        read (us, '(A)', advance='no', size=s, iostat=ios) rec
        if (is_iostat_end(ios)) exit
        write (uout, '(3A)') '[', rec(1:s), ']'
      end do
      close (us)
      deallocate (t, iv, jv, rv, dv, lv)
    end do
    close (uin)
    close (uout)
  end subroutine

  subroutine read_cases(fin, fout)
    character(len=*), intent(in) :: fin, fout
    character(len=1000) :: fmt, line
    character(len=1) :: kind
    character(len=400), allocatable :: recs(:)
    character(len=:), allocatable :: t(:)
    integer(4), allocatable :: iv(:)
    integer(8), allocatable :: jv(:)
    real(4), allocatable :: rv(:)
    real(8), allocatable :: dv(:)
    integer :: n, nrec, tlen, ios, ic, uin, uout, k, e
    open (newunit=uin, file=fin, status='old', action='read')
    open (newunit=uout, file=fout, status='replace')
    ic = 0
    do
      call next_line(uin, fmt, ios)
      if (ios /= 0) exit
      ic = ic + 1
      call next_line(uin, line, ios)
      read (line, *) kind, n, nrec, tlen
      allocate (recs(nrec), iv(n), jv(n), rv(n), dv(n))
      allocate (character(len=tlen) :: t(n))
      do k = 1, nrec
        call next_line(uin, line, ios)
        e = index(line, ']', back=.true.)
        recs(k) = line(2:e - 1)
      end do
      iv = 0; jv = 0; rv = 0; dv = 0; t = ''
      select case (kind)
      case ('I')
        if (fmt == '*') then
          read (recs, *, iostat=ios) iv
        else
          read (recs, fmt, iostat=ios) iv
        end if
      case ('J')
        if (fmt == '*') then
          read (recs, *, iostat=ios) jv
        else
          read (recs, fmt, iostat=ios) jv
        end if
      case ('R')
        if (fmt == '*') then
          read (recs, *, iostat=ios) rv
        else
          read (recs, fmt, iostat=ios) rv
        end if
      case ('D')
        if (fmt == '*') then
          read (recs, *, iostat=ios) dv
        else
          read (recs, fmt, iostat=ios) dv
        end if
      case ('A')
        if (fmt == '*') then
          read (recs, *, iostat=ios) t
        else
          read (recs, fmt, iostat=ios) t
        end if
      end select
      write (uout, '(A,I0,A,I0)') 'CASE ', ic, ' ', ios
      do k = 1, n
        select case (kind)
        case ('I')
          write (uout, '(Z8.8)') iv(k)
        case ('J')
          write (uout, '(Z16.16)') jv(k)
        case ('R')
          write (uout, '(Z8.8)') transfer(rv(k), 0_4)
        case ('D')
          write (uout, '(Z16.16)') transfer(dv(k), 0_8)
        case ('A')
          write (uout, '(3A)') '[', t(k), ']'
        end select
      end do
      deallocate (recs, t, iv, jv, rv, dv)
    end do
    close (uin)
    close (uout)
  end subroutine
end program
